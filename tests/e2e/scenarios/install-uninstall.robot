# Installed, then removed as the system removes it: the uninstall entry's
# command line started as it stands, Yes to its question, OK on its report.
# its test compares the prefix before the installation and after the removal.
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

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
window "Confirm" TMessageForm
expect "&Yes" visible default
expect "&No" visible
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
window "Information"
expect-text-has id=105 "Tarnlink and all of its components were removed.\r\n\r\nRemoved:\r\n"
expect-text-has id=105 "\r\n\r\nRemoved when Windows next starts:\r\n    C:\\windows\\untarn.exe"
answer "Information" OK
expect-exit 0
