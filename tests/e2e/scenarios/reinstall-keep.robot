# A second installation over an earlier one, backups declined: the existing
# settings file stays as it is, everything else is replaced (its test checks
# the files and the log, which has no "Copy: " line for the settings file).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
click "Finish"
wait-exit SetupProg.exe
