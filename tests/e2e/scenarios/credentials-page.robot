# The build that asks for credentials: Next from the welcome page shows the
# credentials page with the focus in the user name; Next is enabled exactly
# while both edits hold text; Cancel answered No keeps the page and its inputs.
window "Tarnlink"
click "&Next >>"
expect "Enter your username and password for the Corvane FTP server" visible
expect "Username:" visible
expect "Password:" visible
expect "Click Next to continue" visible
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." hidden
expect Edit#1 visible focused
expect-place Edit#1 32,128 217x21
expect Edit#2 visible password
expect-place Edit#2 32,184 217x21
expect "&Next >>" disabled
type Edit#1 "alice"
expect "&Next >>" disabled
type Edit#2 "s3cret"
expect "&Next >>" enabled
type Edit#1 ""
expect "&Next >>" disabled
type Edit#1 "alice"
expect "&Next >>" enabled
type Edit#2 ""
expect "&Next >>" disabled
type Edit#2 "s3cret"
expect "&Next >>" enabled
click "&Cancel"
confirm no "Are you sure you want to cancel Setup?"
expect "Enter your username and password for the Corvane FTP server" visible
expect-text Edit#1 "alice"
expect "&Next >>" enabled
click "&Next >>"
expect "Select a directory for the program to be installed in.  It is recommended that you use the default path." visible
expect "Enter your username and password for the Corvane FTP server" hidden
click "&Cancel"
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProgCustom.exe
