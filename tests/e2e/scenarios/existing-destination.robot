# A destination that exists is used without the directory question: Next goes
# straight to the backup question, and Enter (Yes, the default button) makes
# the Backup directory.
window "Tarnlink"
key enter
expect "C:\\Program Files\\Tarnlink" visible
click "&Next >>"
confirm enter "Do you want to backup replaced files ?"
expect-file "C:\\Program Files\\Tarnlink\\Backup" dir
window "Tarnlink Setup"
close
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
