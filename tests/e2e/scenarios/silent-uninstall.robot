# Installed by the wizard, then removed through the uninstall entry's quiet
# command: no question, no report, no window, status 0 (its test finds the
# prefix as before the installation).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
click "Finish"
wait-exit SetupProg.exe
timeout 10
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" QuietUninstallString
no-windows-until-exit untarn.exe
expect-exit 0
