# Installed, then the install log damaged (its start line gone): the
# uninstaller says so, asks nothing, removes nothing and ends with status 2.
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
click "Finish"
wait-exit SetupProg.exe

write-file "C:\\Program Files\\Tarnlink\\install.log" "AppName: Tarnlink\r\nCopy: C:\\Program Files\\Tarnlink\\Tarnlink.exe\r\n"
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
answer "Error" OK "The install log does not begin with its start line.\r\n\r\nNothing has been removed."
expect-exit 2
expect-file "C:\\Program Files\\Tarnlink\\Tarnlink.exe" file
expect-file "C:\\windows\\untarn.exe" file
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" DisplayName sz "Tarnlink"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" "" sz "C:\\Program Files\\Tarnlink\\Tarnlink.exe"
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
