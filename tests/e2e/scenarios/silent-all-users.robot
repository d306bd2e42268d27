# /S /ALLUSERS: a machine-wide installation for every user: the Start menu
# and desktop shortcuts in the folders of all users, SendTo the installing
# user's (its test finds none in the user's Start menu or on the user's
# desktop, and the prefix as before once the quiet command has removed it).
no-windows-until-exit SetupProg.exe
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" InstallScope sz "machine"
expect-link "Common Start Menu\\Programs" Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
expect-link "Common Desktop" Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
expect-link SendTo Tarnlink.lnk "C:\\Program Files\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Program Files\\Tarnlink\\" ",0"
