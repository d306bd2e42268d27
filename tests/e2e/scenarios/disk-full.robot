# The destination on a drive that is almost full (R:, a small tmpfs): the
# setup names the file that did not fit and says the disk is full, then puts
# back everything it did (its test finds R: empty and the prefix as before).
window "Tarnlink"
click "&Next >>"
click "&Browse"
window "Browse"
select ComboBox#1 "r:"
expect-text Edit#1 "r:\\Tarnlink"
click "&OK"
wait-gone "Browse"
window "Tarnlink"
click "&Next >>"
confirm yes "The directory: \r\rr:\\Tarnlink\r\r does not exist.  Do you want to create it ? "
confirm no "Do you want to backup replaced files ?"
timeout 60
window "SetupProg" "#32770"
answer "SetupProg" OK "There is not enough space on the disk for r:\\Tarnlink\\Tarnlink.exe: the disk is full."
timeout 10
wait-exit SetupProg.exe
