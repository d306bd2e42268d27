# /S /FORCE over a newer version: installed.
no-windows-until-exit SetupProg.exe
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" DisplayVersion sz "2.51"
