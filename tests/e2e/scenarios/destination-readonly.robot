# A destination that may not be written (made immutable before the run): the
# log cannot be created, the platform's message is shown, and nothing is
# installed; the progress window's Cancel is the way out.
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm no "Do you want to backup replaced files ?"
timeout 60
window "SetupProg" "#32770"
answer "SetupProg" OK "File access denied"
timeout 10
expect-file "C:\\windows\\untarn.exe" missing
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" missing
window "Setup"
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
