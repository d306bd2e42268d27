# A first installation killed after its files, its registry entries and its
# shortcuts were made, while it waits at the install log's place, where a
# file is held open. Then only the uninstaller is run, from the list of
# installed programs: it puts the killed run back from its journal, the
# uninstall entry too, and ends with nothing of the product left (the test
# finds the prefix as before the installation, with the file in the
# destination, but for the uninstaller scheduled for removal).
hold-open "C:\\Program Files\\Tarnlink\\install.log"
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 60
window "Error"
timeout 10
kill SetupProg.exe
release "C:\\Program Files\\Tarnlink\\install.log"
expect-file "C:\\Program Files\\Tarnlink\\~Setup.tmp\\journal" file
expect-file "C:\\Program Files\\Tarnlink\\Tarnlink.exe" file
expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"

start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
answer "Information" OK
expect-exit 0
expect-file "C:\\Program Files\\Tarnlink\\~Setup.tmp" missing
