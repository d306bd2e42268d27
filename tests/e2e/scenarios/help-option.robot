# /?: the options listed in a message box, in columns; nothing else happens.
# Tarnlink's build asks for no credentials: no /USER, no /PASSFILE; it
# installs either way, so both scope switches are listed.
window "Information"
expect-text-has Static#2 "/S            install without any window, as the wizard would by default\r\n/D=PATH       the destination (last: the rest of the line is the path)"
expect-text-has Static#2 "\r\n\r\nExit status:\r\n0             installed\r\n3010          installed; a restart of Windows finishes it\r\n1602          cancelled\r\n"
fails expect-text-has Static#2 "/USER"
fails expect-text-has Static#2 "/PASSFILE"
expect-text-has Static#2 "\r\n/ALLUSERS     "
expect-text-has Static#2 "\r\n/CURRENTUSER  install for the current user alone"
answer "Information" OK
wait-exit SetupProg.exe
