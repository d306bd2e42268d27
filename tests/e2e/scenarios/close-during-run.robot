# The close request posted right after the backup question: the run asks the
# close question while it is under way (the wizard hidden, the progress
# window up), Yes stops it at its next message point and puts back
# everything it did (its test compares the whole prefix).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
window "Tarnlink Setup"
close
timeout 60
window "Confirm"
timeout 0.2
fails window "Tarnlink"
window "Setup"
expect "&Cancel" visible
timeout 60
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
timeout 10
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" missing
expect-file "C:\\Program Files\\Tarnlink" missing
