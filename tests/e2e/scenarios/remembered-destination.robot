# Installed into C:\Tarnlink (picked in the browse dialog); the next setup
# proposes C:\Tarnlink, not the default, and is cancelled there.
window "Tarnlink"
click "&Next >>"
click "&Browse"
window "Browse"
open ListBox#1 "C:\\"
click "&OK"
wait-gone "Browse"
window "Tarnlink"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
click "Finish"
wait-exit SetupProg.exe
timeout 10
start "%TARN_SETUP_PROGRAM%"
window "Tarnlink"
click "&Next >>"
expect "C:\\Tarnlink" visible
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
expect-exit 1602
