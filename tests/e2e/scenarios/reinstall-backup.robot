# A second installation over an earlier one, backups accepted: the files the
# archive replaces move into Backup, over an earlier backup, the settings
# file too, and the archive's settings file is installed (its test checks).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
click "Finish"
wait-exit SetupProg.exe
