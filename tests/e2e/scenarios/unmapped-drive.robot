# /D=R:\Tarnlink on a drive that leads nowhere (as a drive without its medium
# does): the wizard shows the destination; the directory cannot be made, the
# message says so with the system's reason, the wizard stays on the
# destination page, and nothing is written (its test compares the whole
# prefix).
window "Tarnlink"
click "&Next >>"
expect "R:\\Tarnlink" visible
click "&Next >>"
confirm yes "The directory: \r\rR:\\Tarnlink\r\r does not exist.  Do you want to create it ? "
window "Error"
expect-text-has Static#2 "Setup cannot create the directory R:\\Tarnlink: "
answer "Error" OK
window "Tarnlink"
expect "&Browse" visible
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
