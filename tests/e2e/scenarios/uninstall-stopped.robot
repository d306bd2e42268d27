# An installation stopped by an error after its registry entries (the user's
# "Shell Folders" key deleted once the program runs), ended with Cancel, then
# removed through the uninstall entry it wrote: the log without its later
# lines is enough, and run.sh finds the prefix as it was before, the deleted
# key aside.
window "Tarnlink"
delete-reg "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 60
window "SetupProg" "#32770"
answer "SetupProg" OK "Folder key \"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\" not found"
timeout 10
window "Setup"
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
window "Information"
expect-text-has id=105 "Tarnlink and all of its components were removed.\r\n\r\nRemoved:\r\n"
answer "Information" OK
expect-exit 0
