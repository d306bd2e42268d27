# /S /LOG= with a destination that may not be written: no window, status
# 1603, everything put back (its test compares the whole prefix), and the log
# names the error with the system's reason.
no-windows-until-exit SetupProg.exe
expect-file "C:\\setup.log" file
