# /S "/D=C:\Other Dir\Tarnlink": the destination with blanks, made when
# missing, and named in the uninstall entry.
no-windows-until-exit SetupProg.exe
expect-file "C:\\Other Dir\\Tarnlink\\Tarnlink.exe" file
expect-file "C:\\Other Dir\\Tarnlink\\install.log" file
expect-file "C:\\Program Files\\Tarnlink" missing
expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" InstallLocation sz "C:\\Other Dir\\Tarnlink"
expect-link Desktop Tarnlink.lnk "C:\\Other Dir\\Tarnlink\\Tarnlink.exe" Tarnlink "C:\\Other Dir\\Tarnlink\\" ",0"
