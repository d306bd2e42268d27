# The quiet command of the machine's entry removes the shortcuts of all users too.
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" QuietUninstallString
no-windows-until-exit untarn.exe
expect-exit 0
