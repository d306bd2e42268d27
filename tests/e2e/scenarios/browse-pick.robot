# A destination picked in the browse dialog: the directory list opened at the
# drive's root, the path edit following it with the product's folder, OK
# taking it into the wizard and into the directory question.
window "Tarnlink"
click "&Next >>"
click "&Browse"
window "Browse"
expect-selected ListBox#1 "Program Files"
expect-text Edit#1 "C:\\Program Files\\Tarnlink"
open ListBox#1 "C:\\"
expect-selected ListBox#1 "C:\\"
expect-text Edit#1 "C:\\Tarnlink"
click "&OK"
wait-gone "Browse"
window "Tarnlink"
expect "C:\\Tarnlink" visible
click "&Next >>"
confirm yes "The directory: \r\rC:\\Tarnlink\r\r does not exist.  Do you want to create it ? "
expect-file "C:\\Tarnlink" dir
expect-file "C:\\Program Files\\Tarnlink" missing
confirm no "Do you want to backup replaced files ?"
window "Tarnlink Setup"
close
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
