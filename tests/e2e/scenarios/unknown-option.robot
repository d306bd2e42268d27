# /X: the message names the option and lists the ones there are; status 1639.
window "Error"
expect-text-has Static#2 "Unknown option /X.\r\n\r\nTarnlink Setup installs Tarnlink."
answer "Error" OK
wait-exit SetupProg.exe
