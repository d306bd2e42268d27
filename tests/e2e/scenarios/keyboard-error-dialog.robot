# The browse dialog's drive box and its error dialog by the keyboard alone:
# Alt+V to the drive box, R picks the unreadable drive R:, the error has
# Retry (Alt+R, also the default) focused, Tab to Cancel, Space presses it
# and the previous drive comes back.
window "Tarnlink"
press alt+n
press alt+b
window "Browse"
press alt+v
expect ComboBox#1 focused
press r
window "Error"
expect "&Retry" focused default
press alt+r
window "Error"
expect "&Retry" focused
expect "Unable to access r:\\" visible
press Tab
expect "Cancel" focused
press space
wait-gone "Error"
window "Browse"
expect-selected ComboBox#1 "c:"
expect-text Edit#1 "C:\\Program Files\\Tarnlink"
press alt+n
wait-gone "Browse"
window "Tarnlink"
press alt+c
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
