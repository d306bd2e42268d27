# /S over a newer version: status 1638 and nothing written (run.sh compares
# the whole prefix).
no-windows-until-exit SetupProg.exe
