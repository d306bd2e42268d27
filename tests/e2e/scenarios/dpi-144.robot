# The wizard and the browse dialog at 144 DPI (its test sets Wine's LogPixels):
# every client size, place and size is the one at 96 DPI times 1.5,
# rounded half away from zero; the gradients fill their scaled areas.
window "Tarnlink Setup"
expect-window maximized
expect-place Static#1 36,24
expect-place Static#2 42,30
expect-pixel 5,0 0000FE
expect-pixel 5,-1 000000
window "Tarnlink"
expect-client 707x495
expect-place "&Next >>" 456,12 110x38
expect-place "&Cancel" 578,12 110x38
expect-place TPanel#3 24,24 180x386
expect-pixel TPanel#3 1,1 000001
expect-pixel TPanel#3 -2,-2 0000FF
expect-place "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." 24,24 422x50
expect-place "View the README file now" 24,240 230x20
expect-place "Run Tarnlink now" 24,288 242x20
click "&Next >>"
expect-place " Destination Pathname " 24,336 446x74
expect-place "C:\\Program Files\\Tarnlink" 18,32 293x20
expect-place "&Browse" 336,24 89x35
click "&Browse"
window "Browse"
expect-client 407x402
expect-place Edit#1 30,78 357x32
expect-place ListBox#1 30,153 221x162
expect-place "&OK" 273,153 108x33
expect-place "Ca&ncel" 273,198 108x32
click "Ca&ncel"
wait-gone "Browse"
window "Tarnlink Setup"
close
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
