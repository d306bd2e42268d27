# /S /LOG=C:\setup.log: the installation without any window, watched from
# its start to its end; it ends with status 0 (its test checks every file, the
# log and the uninstall entry as after the wizard's default installation).
no-windows-until-exit SetupProg.exe
expect-file "C:\\setup.log" file
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" DisplayVersion sz "2.51"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" Publisher sz "Halyard"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" QuietUninstallString sz "\"C:\\windows\\untarn.exe\" /S C:\\Program Files\\Tarnlink\\install.log"
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
