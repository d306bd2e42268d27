# A reinstallation over a destination where README.TXT is a link to a file
# outside: the link is replaced by the new file, the file it pointed at is
# not touched (its test checks both, and every file and the log).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
click "Finish"
wait-exit SetupProg.exe
