# The credentials page walked by real key presses: the two edits, then
# Cancel (Next is disabled until both hold text), then Next once they do.
window "Tarnlink"
press alt+n
expect Edit#1 focused
press Tab
expect Edit#2 focused
press Tab
expect "&Cancel" focused
press Tab
expect Edit#1 focused
press u s e r
press Tab
press s e c r e t
press Tab
expect "&Next >>" focused enabled
press Tab
expect "&Cancel" focused
press alt+c
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProgCustom.exe
