# The user's "Shell Folders" key without the Start menu's folder: the first
# shortcut cannot find its folder, the exception's message names it, and the
# run puts back everything it did (its test compares the whole prefix).
window "Tarnlink"
delete-reg "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders" "Start Menu"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 60
window "SetupProg" "#32770"
answer "SetupProg" OK "\"Start Menu\" item not found in registry"
timeout 10
wait-exit SetupProg.exe
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" missing
