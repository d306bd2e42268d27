# /S /CURRENTUSER: an installation for the current user alone, without any
# window; its test checks where everything went (the user's programs folder,
# HKEY_CURRENT_USER, nothing of the machine's).
no-windows-until-exit SetupProg.exe
expect-reg "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" InstallScope sz "user"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" InstallScope missing
