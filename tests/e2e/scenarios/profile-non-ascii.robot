# A user whose profile folder is named outside ASCII (its test points the
# user's shell folders into C:\users\Jürgen Ελληνικά 日本): the three
# shortcuts land in that profile's folders, read back through the shell, and
# the uninstaller removes them again (its test compares the prefix before and
# after).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
expect-file "C:\\users\\Jürgen Ελληνικά 日本\\Desktop\\Tarnlink.lnk" file
expect-link "Start Menu\\Programs" Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
expect-link SendTo Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
click "Finish"
wait-exit SetupProg.exe

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
window "Information"
expect-text-has id=105 "Tarnlink and all of its components were removed."
expect-text-has id=105 "C:\\users\\Jürgen Ελληνικά 日本\\Desktop\\Tarnlink.lnk"
answer "Information" OK
expect-exit 0
expect-file "C:\\users\\Jürgen Ελληνικά 日本\\Desktop\\Tarnlink.lnk" missing
