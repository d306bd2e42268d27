# A second setup started while the first shows its wizard: it says so and
# ends (status 1618) with nothing written; the first goes on and is cancelled.
window "Tarnlink"
start "%TARN_SETUP_PROGRAM%"
answer "SetupProg" OK "Tarnlink Setup is already running. Finish or cancel it first."
expect-exit 1618
window "Tarnlink"
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
