# Installed; its test then adds a file and its "Copy: " line, as an earlier
# version would have installed it (upgrade-carries-log.then.robot goes on).
window "Tarnlink"
click "&Next >>"
click "&Next >>"
confirm yes
confirm no "Do you want to backup replaced files ?"
timeout 120
window "Tarnlink"
click "Finish"
wait-exit SetupProg.exe
