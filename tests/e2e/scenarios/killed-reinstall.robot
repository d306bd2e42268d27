# A reinstallation killed in the middle, while it waits at a file in use: the
# earlier log is still the one in place, so the earlier installation's
# uninstaller removes everything, the killed run's work directory included
# (its test finds the prefix as before the first installation).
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

hold-open "C:\\Program Files\\Tarnlink\\WHATSNEW.TXT"
start "%TARN_SETUP_PROGRAM%"
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 60
window "Error"
timeout 10
kill SetupProg.exe
release "C:\\Program Files\\Tarnlink\\WHATSNEW.TXT"
expect-file "C:\\Program Files\\Tarnlink\\~Setup.tmp" dir

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
answer "Information" OK
expect-exit 0
