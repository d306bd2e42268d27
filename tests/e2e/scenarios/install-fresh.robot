# A fresh installation into the default destination with backups declined,
# timed from Next on the destination page to the finish page; then what it
# registered and the shortcuts it made, read back through the registry and
# the shell. The files and the log are checked from outside afterwards.
window "Tarnlink"
click "&Next >>"
expect "&Browse" visible
mark
click "&Next >>"
confirm yes "The directory: \r\rC:\\Program Files\\Tarnlink\r\r does not exist.  Do you want to create it ? "
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
elapsed "install, Next on the destination page to the finish page"
timeout 10

# The files: the uninstaller in the Windows directory only.
expect-file "C:\\windows\\untarn.exe" file
expect-file "C:\\Program Files\\Tarnlink\\untarn.exe" missing
expect-file "C:\\Program Files\\Tarnlink\\Backup" missing
expect-attributes "C:\\Program Files\\Tarnlink\\Tarnlink.exe" archive
expect-attributes "C:\\Program Files\\Tarnlink\\Tarnlink.hlp" archive
expect-attributes "C:\\Program Files\\Tarnlink\\README.TXT" archive
expect-attributes "C:\\Program Files\\Tarnlink\\SITES.INI" archive
expect-attributes "C:\\Program Files\\Tarnlink\\WHATSNEW.TXT" archive
expect-attributes "C:\\windows\\untarn.exe" archive

# The uninstall entry and the application path.
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" DisplayName sz "Tarnlink"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString sz "\"C:\\windows\\untarn.exe\" C:\\Program Files\\Tarnlink\\install.log"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" DisplayIcon sz "C:\\Program Files\\Tarnlink\\Tarnlink.exe"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" InstallLocation sz "C:\\Program Files\\Tarnlink"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" EstimatedSize dword
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" NoModify dword 1
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" NoRepair dword 1
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" "" sz "C:\\Program Files\\Tarnlink\\Tarnlink.exe"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" Path sz "C:\\Program Files\\Tarnlink"

# The ftp protocol: both keys exist here (the icon's was added before the
# run), so both point at the program; no credentials in this build.
expect-reg "HKCR\\ftp\\DefaultIcon" "" sz "C:\\Program Files\\Tarnlink\\Tarnlink.exe,0"
expect-reg "HKCR\\ftp\\shell\\open\\command" "" sz "\"C:\\Program Files\\Tarnlink\\Tarnlink.exe\" \"%1\""
expect-key "HKCU\\Software\\Halyard" missing

# The three shortcuts: the program, its name, its directory, the program's
# own icon (no icon file named).
expect-link "Start Menu\\Programs" Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
expect-link SendTo Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"

click "Finish"
wait-exit SetupProg.exe
