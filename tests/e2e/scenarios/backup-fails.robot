# Backups asked for over an earlier installation whose destination holds a
# file named Backup: the backup directory cannot be made, the setup asks, and
# Cancel leaves every file of the earlier installation as it was (its test
# compares the whole prefix).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes "Do you want to backup replaced files ?"
timeout 60
answer "Error" "Cancel" "Setup cannot create the directory C:\\Program Files\\Tarnlink\\Backup: a file of that name is in the way.\r\n\r\nClose the programs that use it and click Retry, or click Cancel to stop Setup; everything it changed is then put back."
timeout 10
wait-exit SetupProg.exe
