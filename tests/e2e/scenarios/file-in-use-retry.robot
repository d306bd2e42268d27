# A reinstallation while a file of the earlier one is held open without
# sharing, as a running program holds it: the setup names the file and the
# system's reason and asks Retry, Replace at restart or Cancel; Retry while
# it is still held asks again, Retry once it is free installs it (its test
# checks every file and the log).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
click "Finish"
wait-exit SetupProg.exe
timeout 10

hold-open "C:\\Program Files\\Tarnlink\\Tarnlink.hlp"
start "%TARN_SETUP_PROGRAM%"
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 60
window "Error"
expect "&Retry" default
answer "Error" "&Retry" "Setup cannot replace C:\\Program Files\\Tarnlink\\Tarnlink.hlp: Sharing violation.\r\n\r\nClose the programs that use it and click Retry, or click Replace at restart to have Windows put the new file in place when it next starts, or click Cancel to stop Setup; everything it changed is then put back."
window "Error"
release "C:\\Program Files\\Tarnlink\\Tarnlink.hlp"
answer "Error" "&Retry"
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
click "Finish"
expect-exit 0
