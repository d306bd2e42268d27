# Installed, then the uninstaller started and answered No: it ends with
# status 1602 and removes nothing (its test checks the files and the log).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
click "Finish"
wait-exit SetupProg.exe

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm no "Are you sure you want to remove Tarnlink and all of its components?"
expect-exit 1602
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" DisplayName sz "Tarnlink"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" "" sz "C:\\Program Files\\Tarnlink\\Tarnlink.exe"
expect-reg "HKCR\\ftp\\shell\\open\\command" "" sz "\"C:\\Program Files\\Tarnlink\\Tarnlink.exe\" \"%1\""
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
