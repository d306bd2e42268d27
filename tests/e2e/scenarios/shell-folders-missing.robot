# The user's "Shell Folders" key deleted once the program runs (Wine makes it
# anew when a session starts): the first shortcut cannot find its folder, the
# exception's message is shown, and the run puts back everything it did:
# files, registry entries and all (its test compares the whole prefix).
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
wait-exit SetupProg.exe
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" missing
expect-file "C:\\Program Files\\Tarnlink" missing
