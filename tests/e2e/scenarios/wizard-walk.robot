# The wizard from the welcome page to the finish page: the main window first,
# then the wizard on top; Cancel asked and declined on each page; the browse
# dialog cancelled; the missing destination declined, then created.
window "Tarnlink Setup"
expect-window maximized sysmenu not-minimizebox not-maximizebox not-sizable
# The caption and its shadow: the white label lies above the black one, 4
# pixels up and to the left.
expect-text Static#1 "Tarnlink 2.51"
expect-place Static#1 24,16
expect-text Static#2 "Tarnlink 2.51"
expect-place Static#2 28,20
# The background: blue at the top to black at the bottom.
expect-pixel 5,0 0000FE
expect-pixel 5,-1 000000
window "Tarnlink"
expect-window topmost not-sysmenu not-sizable
expect-client 471x330
# The gradient in the left panel, inside its 1-pixel bevel: 255 rows from
# black to blue, row r showing band r + 1 of 256.
expect-pixel TPanel#3 1,1 000001
expect-pixel TPanel#3 60,128 000080
expect-pixel TPanel#3 -2,-2 0000FF
window "Tarnlink Setup"
expect-window visible maximized

# Welcome page.
window "Tarnlink"
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." visible
expect "It is recommended that you close all other Windows programs before proceeding.  Select Cancel to exit and close any programs that are running." visible
expect "Click Next to continue" visible
expect "&Next >>" visible enabled default
expect-place "&Next >>" 304,8 73x25
expect "&Cancel" visible enabled not-default
expect-place "&Cancel" 385,8 73x25
# The other pages wait hidden, with their texts: the credentials page, which
# this build never shows, and the finish page with both boxes off.
expect "Enter your username and password for the Corvane FTP server" hidden
expect "Username:" hidden
expect "Password:" hidden
expect Edit#2 hidden password
expect "Tarnlink has been successfully installed on your computer.  You can run it by double-clicking on its icon." hidden
expect "View the README file now" hidden unchecked
expect-place "View the README file now" 16,160 153x13
expect "Run Tarnlink now" hidden unchecked
expect-place "Run Tarnlink now" 16,192 161x13
expect "Click Finish to complete Setup." hidden
click "&Cancel"
window "Confirm"
expect "&Yes" default
expect "&No" not-default
window "Tarnlink"
confirm no "Are you sure you want to cancel Setup?"
expect-window visible
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." visible

# Next: the destination page (this build asks no credentials).
click "&Next >>"
expect "Select a directory for the program to be installed in.  It is recommended that you use the default path." visible
expect "To change the directory, click on Browse and select a new directory." visible
expect " Destination Pathname " visible
expect-place " Destination Pathname " 16,224 297x49
expect "C:\\Program Files\\Tarnlink" visible
expect-place "C:\\Program Files\\Tarnlink" 12,21 195x13
expect "&Browse" visible enabled
expect-place "&Browse" 224,16 59x23
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." hidden
click "&Cancel"
confirm no "Are you sure you want to cancel Setup?"
expect-window visible
expect "Select a directory for the program to be installed in.  It is recommended that you use the default path." visible

# Browse, then Cancel: the destination stays.
click "&Browse"
window "Browse"
expect-client 271x268
expect "Select Destination Directory" visible
expect "&Path:" visible
expect "&Directories:" visible
expect "Dri&ves:" visible
expect-text Edit#1 "C:\\Program Files\\Tarnlink"
expect Edit#1 readonly
expect "&OK" not-default
expect-place "&OK" 182,102 72x22
expect "Ca&ncel" not-default
expect-place "Ca&ncel" 182,132 72x21
click "Ca&ncel"
wait-gone "Browse"
window "Tarnlink"
expect "C:\\Program Files\\Tarnlink" visible

# The destination does not exist: No keeps the page, Yes creates it.
expect-file "C:\\Program Files\\Tarnlink" missing
click "&Next >>"
confirm no "The directory: \r\rC:\\Program Files\\Tarnlink\r\r does not exist.  Do you want to create it ? "
expect-window visible
expect "Select a directory for the program to be installed in.  It is recommended that you use the default path." visible
expect-file "C:\\Program Files\\Tarnlink" missing
click "&Next >>"
confirm yes "The directory: \r\rC:\\Program Files\\Tarnlink\r\r does not exist.  Do you want to create it ? "
expect-file "C:\\Program Files\\Tarnlink" dir

# The wizard hides and the backup question follows; No makes no Backup.
confirm no "Do you want to backup replaced files ?"
expect-file "C:\\Program Files\\Tarnlink\\Backup" missing

# The installation ends on the finish page; Cancel there asks too, and No
# stays; Finish with both boxes off ends the program.
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
timeout 10
expect "Finish" visible enabled default
expect "View the README file now" visible unchecked
expect "Run Tarnlink now" visible unchecked
click "&Cancel"
confirm no "Are you sure you want to cancel Setup?"
expect "Click Finish to complete Setup." visible
click "Finish"
wait-exit SetupProg.exe
