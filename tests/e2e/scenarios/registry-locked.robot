# HKEY_LOCAL_MACHINE's uninstall key replaced by a volatile key, under which
# the product's key cannot be created: the first write fails with the
# registry accessor's message, and the run puts back the files it had put in
# place (its test compares the whole prefix).
make-volatile-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 60
window "SetupProg" "#32770"
answer "SetupProg" OK "Failed to set data for 'DisplayName'"
timeout 10
wait-exit SetupProg.exe
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" missing
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" missing
expect-reg "HKCR\\ftp\\shell\\open\\command" "" sz "\"C:\\windows\\system32\\winebrowser.exe\" \"%1\""
fails expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
expect-file "C:\\windows\\untarn.exe" missing
