# Tarnlink and the sample product Quillnote installed side by side, each from
# its own setup program: each has its own uninstall entry, uninstaller in the
# Windows directory and log. Removing Quillnote leaves Tarnlink complete and
# working; removing Tarnlink too leaves the prefix as before (its test).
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

start "%TARN_QUILLNOTE_SETUP%"
window "Quillnote"
expect "Welcome to the Quillnote Setup program.  This program will install Quillnote on your computer." visible
click "&Next >>"
click "I accept"
click "&Next >>"
expect "C:\\Program Files\\Quillnote" visible
click "&Next >>"
confirm yes "The directory: \r\rC:\\Program Files\\Quillnote\r\r does not exist.  Do you want to create it ? "
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Quillnote"
expect "Run Quillnote now" visible
click "Finish"
expect-exit 0
timeout 10
expect-file "C:\\windows\\qnremove.exe" file
expect-file "C:\\windows\\untarn.exe" file
expect-file "C:\\Program Files\\Quillnote\\notes\\welcome.txt" file
expect-file "C:\\Program Files\\Quillnote\\install.log" file
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillnote" DisplayVersion sz "1.2"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillnote" Publisher sz "Harrow Lane"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillnote" UninstallString sz "\"C:\\windows\\qnremove.exe\" C:\\Program Files\\Quillnote\\install.log"
expect-link Desktop Quillnote.lnk "C:\\Program Files\\Quillnote\\Quillnote.exe" Quillnote "C:\\Program Files\\Quillnote\\" ",0"
fails expect-link SendTo Quillnote.lnk "C:\\Program Files\\Quillnote\\Quillnote.exe" Quillnote "C:\\Program Files\\Quillnote\\" ",0"
expect-reg "HKCR\\ftp\\shell\\open\\command" "" sz "\"C:\\Program Files\\Tarnlink\\Tarnlink.exe\" \"%1\""

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillnote" UninstallString
confirm yes "Are you sure you want to remove Quillnote and all of its components?"
answer "Information" OK
expect-exit 0
expect-file "C:\\Program Files\\Quillnote" missing
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillnote" missing
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" present
expect-file "C:\\Program Files\\Tarnlink\\Tarnlink.exe" file
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" ""
window "Tarnlink 2.51" TarnlinkMainWindow
close
expect-exit 0

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
answer "Information" OK
expect-exit 0
