# The quiet command of the user's entry removes it all, with the user's rights.
start-reg "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" QuietUninstallString
no-windows-until-exit untarn.exe
expect-exit 0
