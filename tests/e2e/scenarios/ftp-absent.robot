# No ftp protocol key at all (deleted before the run): the installation
# completes without a word about it and writes nothing under it.
expect-key "HKCR\\ftp" missing
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 1
fails window "SetupProg"
timeout 10
expect-key "HKCR\\ftp" missing
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" "" sz "C:\\Program Files\\Tarnlink\\Tarnlink.exe"
click "Finish"
wait-exit SetupProg.exe
