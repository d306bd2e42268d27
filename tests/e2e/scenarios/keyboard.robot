# The keyboard alone, with real key presses typed on the display: every
# underlined mnemonic, a Tab walk on each page and dialog in the order the
# controls are seen, and Enter and Esc doing what they always did (Enter
# presses the wizard's Next and a question's Yes, Esc answers No; the browse
# dialog has neither a default nor a cancel button).
window "Tarnlink"
# Welcome page: only the two buttons.
expect "&Next >>" focused
press Tab
expect "&Cancel" focused
press Tab
expect "&Next >>" focused
# Alt+C is Cancel: the close question, Yes focused, Tab to No, Alt+N is No.
press alt+c
window "Confirm"
expect "&Yes" focused default
press Tab
expect "&No" focused
press alt+n
wait-gone "Confirm"
window "Tarnlink"
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." visible
# Esc answers the question No as well.
press alt+c
window "Confirm"
press Escape
wait-gone "Confirm"
window "Tarnlink"

# Alt+N is Next: the destination page, walked Browse, Next, Cancel.
press alt+n
expect " Destination Pathname " visible
expect "&Next >>" focused
press Tab
expect "&Cancel" focused
press Tab
expect "&Browse" focused
press Tab
expect "&Next >>" focused
press shift+Tab
expect "&Browse" focused

# Alt+B is Browse: the path first, then the list, the drive box, OK, Cancel.
press alt+b
window "Browse"
expect Edit#1 focused
press Tab
expect ListBox#1 focused
press Tab
expect ComboBox#1 focused
press Tab
expect "&OK" focused
press Tab
expect "Ca&ncel" focused
press Tab
expect Edit#1 focused
# Each label's mnemonic moves the focus to its control.
press alt+d
expect ListBox#1 focused
press alt+v
expect ComboBox#1 focused
press alt+p
expect Edit#1 focused
# Enter and Esc leave the dialog open.
press Return
press Escape
expect-window visible
# Alt+N is Cancel here ("Ca&ncel"): the destination stays.
press alt+n
wait-gone "Browse"
window "Tarnlink"
expect "C:\\Program Files\\Tarnlink" visible
# Alt+O is OK: the list's directory with the product's folder.
press alt+b
window "Browse"
open ListBox#1 "C:\\"
expect-text Edit#1 "C:\\Tarnlink"
press alt+o
wait-gone "Browse"
window "Tarnlink"
expect "C:\\Tarnlink" visible

# Enter is Next; Esc answers the directory question No, Enter answers Yes.
press Return
window "Confirm"
expect-text-has Static#2 "C:\\Tarnlink"
press Escape
wait-gone "Confirm"
window "Tarnlink"
expect " Destination Pathname " visible
press Return
confirm enter "The directory: \r\rC:\\Tarnlink\r\r does not exist.  Do you want to create it ? "
window "Confirm"
expect "Do you want to backup replaced files ?" visible
press alt+n
wait-gone "Confirm"

# The finish page: the focus on its first box; Tab walks the two boxes, then
# Finish and Cancel; Space ticks a box.
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
expect "View the README file now" focused
press Tab
expect "Run Tarnlink now" focused
press Tab
expect "Finish" focused
press Tab
expect "&Cancel" focused
press Tab
expect "View the README file now" focused
press shift+Tab
expect "&Cancel" focused
press Tab
press space
expect "View the README file now" checked
press space
expect "View the README file now" unchecked
press alt+c
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
