# /S over a newer version: status 1638 and nothing written (its test compares
# the whole prefix).
no-windows-until-exit SetupProg.exe
