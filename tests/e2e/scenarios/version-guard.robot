# Tarnlink 3.0 is installed (its uninstall entry says so): the wizard asks
# before it installs 2.51 over it; No keeps the destination page, Yes
# installs.
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Tarnlink 3.0 is installed, a newer version than this setup's 2.51. Do you want to install 2.51 over it?"
window "Tarnlink"
expect "&Browse" visible
click "&Next >>"
confirm yes "Tarnlink 3.0 is installed, a newer version than this setup's 2.51. Do you want to install 2.51 over it?"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
click "Finish"
wait-exit SetupProg.exe
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" DisplayVersion sz "2.51"
