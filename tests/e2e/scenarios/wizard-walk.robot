# The wizard from the welcome page to the backup question: the main window
# first, then the wizard on top; Cancel asked and declined on each page; the
# browse dialog cancelled; the missing destination declined, then created.
window "Tarnlink Setup"
expect-window maximized
window "Tarnlink"
expect-window topmost
window "Tarnlink Setup"
expect-window visible maximized

# Welcome page.
window "Tarnlink"
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." visible
expect "It is recommended that you close all other Windows programs before proceeding.  Select Cancel to exit and close any programs that are running." visible
expect "Click Next to continue" visible
expect "&Next >>" visible enabled default
expect "&Cancel" visible enabled
click "&Cancel"
confirm no "Are you sure you want to cancel Setup?"
expect-window visible
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." visible

# Next: the destination page (this build asks no credentials).
click "&Next >>"
expect "Select a directory for the program to be installed in.  It is recommended that you use the default path." visible
expect "To change the directory, click on Browse and select a new directory." visible
expect " Destination Pathname " visible
expect "C:\\Program Files\\Tarnlink" visible
expect "&Browse" visible enabled
expect "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your computer." hidden
click "&Cancel"
confirm no "Are you sure you want to cancel Setup?"
expect-window visible
expect "Select a directory for the program to be installed in.  It is recommended that you use the default path." visible

# Browse, then Cancel: the destination stays.
click "&Browse"
window "Browse"
expect "Select Destination Directory" visible
expect "&Path:" visible
expect "&Directories:" visible
expect "Dri&ves:" visible
expect-text Edit#1 "C:\\Program Files\\Tarnlink"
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
window "Tarnlink Setup"
expect-file "C:\\Program Files\\Tarnlink\\Backup" missing

# The way out: the main window's close box, then Yes.
close
confirm yes "Are you sure you want to cancel Setup?"
wait-exit SetupProg.exe
