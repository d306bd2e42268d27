# A reinstallation with backups while a file of the earlier one is held
# open: its backup cannot be made, and Cancel at the question puts back
# everything (status 1602); the earlier installation
# is as it was and still removes cleanly through its uninstall entry (its test
# finds the prefix as before the first installation).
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

hold-open "C:\\Program Files\\Tarnlink\\README.TXT"
start "%TARN_SETUP_PROGRAM%"
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes "Do you want to backup replaced files ?"
timeout 60
answer "Error" "Cancel" "Setup cannot back up C:\\Program Files\\Tarnlink\\README.TXT to C:\\Program Files\\Tarnlink\\Backup\\README.TXT: Sharing violation.\r\n\r\nClose the programs that use it and click Retry, or click Cancel to stop Setup; everything it changed is then put back."
expect-exit 1602
timeout 10
release "C:\\Program Files\\Tarnlink\\README.TXT"
expect-file "C:\\Program Files\\Tarnlink\\Backup" missing
expect-file "C:\\Program Files\\Tarnlink\\~Setup.tmp" missing
expect-file "C:\\Program Files\\Tarnlink\\Tarnlink.exe" file
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
answer "Information" OK
expect-exit 0
