# Every early way out asks first: the main window's close box, answered No
# and answered with Escape, keeps the wizard; Cancel answered Yes ends the
# program at once.
window "Tarnlink Setup"
close
confirm no "Are you sure you want to cancel Setup?"
close
confirm escape "Are you sure you want to cancel Setup?"
window "Tarnlink"
expect-window visible
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." visible
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
wait-gone "Tarnlink"
wait-exit SetupProg.exe
