# Finish with "Run Tarnlink now" ticked: the installed program starts with
# its quoted path as its command line; Notepad does not.
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
check "Run Tarnlink now" on
click "Finish"
wait-exit SetupProg.exe
window "Tarnlink 2.51" TarnlinkMainWindow
expect-text Edit#1 "Tarnlink 2.51\r\n\r\nCommand line: \"C:\\Program Files\\Tarnlink\\Tarnlink.exe\"\r\n\r\nFTP user name: not stored\r\nFTP password: not stored"
timeout 1
fails window "readme.txt - Notepad"
timeout 10
close
wait-exit Tarnlink.exe
