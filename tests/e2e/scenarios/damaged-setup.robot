# A setup whose archive has one byte changed (its test makes copies changed in
# a file's data, its name and its date): the program checks its whole archive
# against the digest it was built with before it asks anything, says so and
# ends; nothing is written (its test compares the whole prefix).
window "SetupProg" "#32770"
answer "SetupProg" OK "This setup program is damaged: its files are not the ones it was built with. Obtain a new copy of it and run that."
wait-exit SetupProg.exe
