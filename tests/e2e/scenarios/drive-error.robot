# A drive that cannot be read, picked in the browse dialog's drive box: the
# error names it; Retry asks again while it stays unreadable; Escape and
# Cancel put the previous drive back, the list and path where they were.
window "Tarnlink"
click "&Next >>"
click "&Browse"
window "Browse"
expect-selected ComboBox#1 "c:"
select ComboBox#1 "r:"
window "Error"
expect "&Retry" default
expect "Cancel" not-default
# While the message is shown, the drive box already shows the new drive.
window "Browse"
expect-selected ComboBox#1 "r:"
expect-text Edit#1 "C:\\Program Files\\Tarnlink"
answer "Error" "&Retry" "Unable to access r:\\"
answer "Error" escape "Unable to access r:\\"
window "Browse"
expect-selected ComboBox#1 "c:"
expect-selected ListBox#1 "Program Files"
expect-text Edit#1 "C:\\Program Files\\Tarnlink"
select ComboBox#1 "r:"
answer "Error" "Cancel" "Unable to access r:\\"
expect-selected ComboBox#1 "c:"
click "Ca&ncel"
wait-gone "Browse"
window "Tarnlink"
expect "C:\\Program Files\\Tarnlink" visible
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
