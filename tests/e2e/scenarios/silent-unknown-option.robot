# /S /X: nothing is shown, the status says the command line is not valid.
no-windows-until-exit SetupProg.exe
