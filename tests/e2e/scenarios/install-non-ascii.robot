# A destination outside ASCII, picked in the browse dialog: the list shows
# the folder C:\日本語 by its name, the wizard takes it, the question names
# it, the product is installed there, and the uninstaller removes it all
# again (its test compares the prefix before and after).
window "Tarnlink"
click "&Next >>"
click "&Browse"
window "Browse"
open ListBox#1 "C:\\"
open ListBox#1 "日本語"
expect-selected ListBox#1 "日本語"
expect-text Edit#1 "C:\\日本語\\Tarnlink"
click "&OK"
wait-gone "Browse"
window "Tarnlink"
expect "C:\\日本語\\Tarnlink" visible
click "&Next >>"
confirm yes "The directory: \r\rC:\\日本語\\Tarnlink\r\r does not exist.  Do you want to create it ? "
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
expect-file "C:\\日本語\\Tarnlink\\Tarnlink.exe" file
expect-file "C:\\日本語\\Tarnlink\\install.log" file
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" InstallLocation sz "C:\\日本語\\Tarnlink"
expect-link "Desktop" "Tarnlink.lnk" "C:\\日本語\\Tarnlink\\Tarnlink.exe" "Tarnlink" "C:\\日本語\\Tarnlink\\" ",0"
click "Finish"
wait-exit SetupProg.exe

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
window "Information"
expect-text-has id=105 "Tarnlink and all of its components were removed."
expect-text-has id=105 "C:\\日本語\\Tarnlink\\Tarnlink.exe"
answer "Information" OK
expect-exit 0
expect-file "C:\\日本語\\Tarnlink" missing
expect-file "C:\\日本語" dir
