# A destination below a directory that is missing too: the question names the
# whole path, and Yes creates every missing level. The backup question is
# asked also for a new, empty destination; Yes makes its Backup directory.
window "Tarnlink"
click "&Next >>"
expect-file "C:\\Program Files" missing
click "&Next >>"
confirm yes "The directory: \r\rC:\\Program Files\\Tarnlink\r\r does not exist.  Do you want to create it ? "
expect-file "C:\\Program Files\\Tarnlink" dir
confirm yes "Do you want to backup replaced files ?"
expect-file "C:\\Program Files\\Tarnlink\\Backup" dir
window "Tarnlink Setup"
close
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
