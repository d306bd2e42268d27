# A setup whose archive has one byte changed in the first file's stored data:
# the check of the whole archive stops the run before anything is written,
# with the engine's message. The destination stays empty (run.sh looks).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 60
window "SetupProg" "#32770"
answer "SetupProg" OK "Bad checksum during expansion -- data may be invalid"
timeout 10
expect-file "C:\\windows\\untarn.exe" missing
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" missing
expect-key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe" missing
fails expect-link Desktop Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
window "Tarnlink Setup"
close
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
