# A reinstallation, with its log asked for, while a file of the earlier one
# is held open without sharing: the setup names the file and the system's
# reason and offers Retry, Replace at restart and Cancel; Replace at restart
# completes the installation, the finish page says that Windows must be
# restarted, and the setup ends with 3010 (its test reads the schedule and
# the log back and restarts Wine).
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

write-file "C:\\Program Files\\Tarnlink\\Tarnlink.hlp" "the earlier help"
hold-open "C:\\Program Files\\Tarnlink\\Tarnlink.hlp"
start "%TARN_SETUP_PROGRAM% /LOG=C:\\setup.log"
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 60
window "Error"
expect "&Retry" default
expect "Cancel" visible
answer "Error" "Replace at re&start" "Setup cannot replace C:\\Program Files\\Tarnlink\\Tarnlink.hlp: Sharing violation.\r\n\r\nClose the programs that use it and click Retry, or click Replace at restart to have Windows put the new file in place when it next starts, or click Cancel to stop Setup; everything it changed is then put back."
window "Tarnlink"
expect "Tarnlink has been installed on your computer.  Windows must be restarted to finish the installation: files that were in use are replaced when it next starts." visible
timeout 10
click "Finish"
expect-exit 3010
release "C:\\Program Files\\Tarnlink\\Tarnlink.hlp"
