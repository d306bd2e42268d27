# Finish with "View the README file now" ticked: Notepad opens the installed
# readme; the program itself does not start.
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
check "View the README file now" on
click "Finish"
wait-exit SetupProg.exe
window "readme.txt - Notepad" Notepad
expect-text-has Edit#1 "Tarnlink 2.51\r\n=============\r\n"
timeout 1
fails window "Tarnlink 2.51" TarnlinkMainWindow
timeout 10
close
wait-exit notepad.exe
