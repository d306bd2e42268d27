# Alt+F4, real key presses, on the wizard, and the close box's command on the
# progress window: each asks the close question, No keeps the
# setup going, and it completes.
window "Tarnlink"
press alt+F4
confirm no "Are you sure you want to cancel Setup?"
window "Tarnlink"
expect-window visible
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." visible
click "&Next >>"
press alt+F4
confirm no "Are you sure you want to cancel Setup?"
window "Tarnlink"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
window "Setup" TfrmCopy
close
timeout 60
confirm no "Are you sure you want to cancel Setup?"
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
click "Finish"
wait-exit SetupProg.exe
