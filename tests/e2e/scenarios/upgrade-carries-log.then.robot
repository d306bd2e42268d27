# The setup run again over it: the new log keeps the earlier one's file, so
# the one removal that follows takes it away too (and names the settings
# file the reinstallation kept) (its test finds the prefix as
# before the first installation).
start "%TARN_SETUP_PROGRAM%"
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
click "Finish"
expect-exit 0
timeout 10
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components, including your sites.ini?"
answer "Information" OK
expect-exit 0
expect-file "C:\\Program Files\\Tarnlink\\OLDHELP.HLP" missing
