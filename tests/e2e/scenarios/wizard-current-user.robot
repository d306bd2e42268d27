# The wizard with /CURRENTUSER: the user's programs folder proposed (made
# when asked), the installation for the user alone, then removed through the
# user's entry with its question and its report (its test compares the
# whole prefix before and after: nothing of the machine's was touched).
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
expect-reg "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" InstallScope sz "user"
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" InstallScope missing

start-reg "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
window "Information"
expect-text-has id=105 "Tarnlink and all of its components were removed.\r\n\r\nRemoved:\r\n"
expect-text-has id=105 "\\AppData\\Local\\Programs\\Tarnlink\\"
expect-text-has id=105 "\r\n\r\nRemoved when you next log on:\r\n    C:\\users\\"
answer "Information" OK
expect-exit 0
