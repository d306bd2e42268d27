# A destination that may not be written (made immutable before the run): the
# run cannot make its work directory there, says so with the system's
# reason, and ends with nothing installed (its test compares the whole prefix).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 60
window "SetupProg" "#32770"
answer "SetupProg" OK "Setup cannot create the directory C:\\Program Files\\Tarnlink\\~Setup.tmp: Access denied."
timeout 10
wait-exit SetupProg.exe
