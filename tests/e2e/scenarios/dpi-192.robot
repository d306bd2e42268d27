# The wizard and the browse dialog at 192 DPI (its test sets Wine's LogPixels):
# every client size, place and size is the one at 96 DPI times 2,
# rounded half away from zero; the gradients fill their scaled areas.
window "Tarnlink Setup"
expect-window maximized
expect-place Static#1 48,32
expect-place Static#2 56,40
expect-pixel 5,0 0000FE
expect-pixel 5,-1 000000
window "Tarnlink"
expect-client 942x660
expect-place "&Next >>" 608,16 146x50
expect-place "&Cancel" 770,16 146x50
expect-place TPanel#3 32,32 240x514
expect-pixel TPanel#3 1,1 000001
expect-pixel TPanel#3 -2,-2 0000FF
expect-place "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." 32,32 562x66
expect-place "View the README file now" 32,320 306x26
expect-place "Run Tarnlink now" 32,384 322x26
click "&Next >>"
expect-place " Destination Pathname " 32,448 594x98
expect-place "C:\\Program Files\\Tarnlink" 24,42 390x26
expect-place "&Browse" 448,32 118x46
click "&Browse"
window "Browse"
expect-client 542x536
expect-place Edit#1 40,104 476x42
expect-place ListBox#1 40,204 294x216
expect-place "&OK" 364,204 144x44
expect-place "Ca&ncel" 364,264 144x42
click "Ca&ncel"
wait-gone "Browse"
window "Tarnlink Setup"
close
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
