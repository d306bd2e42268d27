# The build that asks for credentials, installed: Next waits for both
# fields; the user name is stored as typed, the password protected for the
# user (binary, not in the clear), and the program started from the finish
# page finds both. The uninstaller then removes the credentials key too,
# which it does only when the log's "RegKey: " line names it.
window "Tarnlink"
click "&Next >>"
expect "&Next >>" disabled
type Edit#1 "anna.berg"
expect "&Next >>" disabled
type Edit#2 "Pa55 word!"
expect "&Next >>" enabled
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
expect-reg "HKCU\\Software\\Halyard" User sz "anna.berg"
expect-reg "HKCU\\Software\\Halyard" Pass binary
expect-reg-lacks "HKCU\\Software\\Halyard" Pass "Pa55 word!"
check "Run Tarnlink now" on
click "Finish"
wait-exit SetupProgCustom.exe
window "Tarnlink 2.51" TarnlinkMainWindow
expect-text Edit#1 "Tarnlink 2.51\r\n\r\nCommand line: \"C:\\Program Files\\Tarnlink\\Tarnlink.exe\"\r\n\r\nFTP user name: stored\r\nFTP password: stored, protected for this user"
close
wait-exit Tarnlink.exe

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
answer "Information" OK
expect-exit 0
expect-key "HKCU\\Software\\Halyard" missing
