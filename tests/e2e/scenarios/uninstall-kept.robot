# Installed; then the readme made read-only and the help file held open, as
# a running program holds it. The uninstaller removes everything else and
# warns about those two; it ends with status 1, keeping the log and its entry
# in the list of installed programs so that it can be run again.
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

set-attributes "C:\\Program Files\\Tarnlink\\README.TXT" readonly
hold-open "C:\\Program Files\\Tarnlink\\Tarnlink.hlp"
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
window "Warning"
expect-text-has id=105 "Tarnlink was removed, except for what is listed below.\r\n\r\nCould not be removed:\r\n    C:\\Program Files\\Tarnlink\\Tarnlink.hlp: Sharing violation\r\n    C:\\Program Files\\Tarnlink\\README.TXT: Access denied\r\n\r\nThe install log and the entry in the list of installed programs are kept: close the programs that use these files and remove Tarnlink again to finish.\r\n\r\nRemoved:\r\n    C:\\Program Files\\Tarnlink\\Tarnlink.exe\r\n"
answer "Warning" OK
expect-exit 1
expect-file "C:\\Program Files\\Tarnlink\\README.TXT" file
expect-file "C:\\Program Files\\Tarnlink\\Tarnlink.hlp" file
expect-file "C:\\Program Files\\Tarnlink\\Tarnlink.exe" missing
expect-file "C:\\Program Files\\Tarnlink\\SITES.INI" missing
expect-file "C:\\Program Files\\Tarnlink\\WHATSNEW.TXT" missing
expect-file "C:\\Program Files\\Tarnlink\\install.log" file
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" present
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" missing
expect-reg "HKCR\\ftp\\shell\\open\\command" "" sz "\"C:\\windows\\system32\\winebrowser.exe\" \"%1\""
fails expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
