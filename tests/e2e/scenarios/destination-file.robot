# A destination that is a file (C:\Tarnlink, picked in the browse dialog):
# the message says so before any question, the wizard stays on the
# destination page, and nothing is written (its test compares the whole
# prefix).
window "Tarnlink"
click "&Next >>"
click "&Browse"
window "Browse"
open ListBox#1 "C:\\"
expect-text Edit#1 "C:\\Tarnlink"
click "&OK"
wait-gone "Browse"
window "Tarnlink"
click "&Next >>"
answer "Error" OK "C:\\Tarnlink is a file, not a directory. Choose another destination."
window "Tarnlink"
expect "&Browse" visible
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
