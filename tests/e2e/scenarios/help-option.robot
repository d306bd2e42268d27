# /?: the options listed in a message box; nothing else happens.
window "Information"
expect-text-has Static#2 "/S\tinstall without any window, as the wizard would by default\r\n/D=PATH\tthe destination (last: the rest of the line is the path)"
answer "Information" OK
wait-exit SetupProg.exe
