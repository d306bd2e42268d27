# The close request posted right after the backup question: the run asks the
# close question while it is under way (the wizard hidden, the progress
# window up), Yes lets it complete, and the program then ends without the
# finish page. run.sh checks the files and the complete log.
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
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" DisplayName sz "Tarnlink"
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
