# The robot on its own fixture window: every kind of step, and steps that
# must fail, so that a robot which passes everything is caught here.
window "Robot Fixture" RobotFixture
expect-window visible enabled sysmenu sizable minimizebox not-topmost not-maximized
expect-place "&Ask" 10,10 80x25
expect Edit#1 not-readonly not-password
expect-text Static#1 "no answer yet"

# Questions: the exact text, No, Yes, and Escape answering the dialog.
click "&Ask"
confirm no "Proceed?\r\rReally ?"
expect-text Static#1 "no"
click "&Ask"
confirm yes
expect-text Static#1 "yes"
click "&Ask"
window "Confirm"
expect "&Yes" default
key escape
wait-gone "Confirm"
window "Robot Fixture"
expect-text Static#1 "no"
click "&Ask"
confirm enter "Proceed?\r\rReally ?"
expect-text Static#1 "yes"
click "&Ask"
answer "Confirm" "&No" "Proceed?\r\rReally ?"
expect-text Static#1 "no"

# Edits and check boxes; controls by class and index, and by id.
type Edit#1 "C:\\Program Files\\Tarnlink"
expect-text Static#2 "C:\\Program Files\\Tarnlink"
expect-text id=102 "C:\\Program Files\\Tarnlink"
check "&Tick me" on
expect "&Tick me" checked enabled visible
check "&Tick me" off
expect "&Tick me" unchecked

# List boxes: a pick, and a double click.
select ListBox#1 "two"
expect-selected ListBox#1 "two"
expect-text Static#2 "two"
open ListBox#1 "three"
expect-text Static#1 "three"

# What must fail does fail, quickly.
timeout 0.3
fails expect-text Static#1 "no"
fails expect-text Static#1 "yes\r"
fails click "&Nothing"
fails expect "&Tick me" checked
fails window "Confirm"
fails confirm yes "Proceed?"
fails answer "Confirm" "&No"
fails expect-file "C:\\windows" missing
fails expect-place "&Ask" 10,11
fails expect-place "&Ask" 10,10 80x24
fails expect-window topmost
fails expect-pixel 0,0 123456
fails select ListBox#1 "four"
fails expect-selected ListBox#1 "one"
fails wait-exit robot_fixture.exe
timeout 10
expect-file "C:\\windows" dir
expect-file "C:\\windows\\notepad.exe" file

# The close box asks; No keeps the window, Yes ends the program.
close
confirm no "Are you sure you want to quit?"
expect-window visible
close
confirm yes "Are you sure you want to quit?"
wait-gone "Robot Fixture"
wait-exit robot_fixture.exe
