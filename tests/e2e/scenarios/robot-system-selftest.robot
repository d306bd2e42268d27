# The robot's commands beside the windows, tried on a key and a file of their
# own and on a value that every test prefix has, including steps that must
# fail; then the fixture is closed.
timeout 1
make-volatile-key "HKCU\\Software\\RobotSelftest"
expect-key "HKCU\\Software\\RobotSelftest" present
fails expect-key "HKCU\\Software\\RobotSelftest" missing
delete-reg "HKCU\\Software\\RobotSelftest"
expect-key "HKCU\\Software\\RobotSelftest" missing
delete-reg "HKCU\\Software\\RobotSelftest"
expect-reg "HKCU\\Software\\Wine\\X11 Driver" Managed sz "N"
expect-reg "HKCU\\Software\\Wine\\X11 Driver" Managed sz
fails expect-reg "HKCU\\Software\\Wine\\X11 Driver" Managed sz "Y"
fails expect-reg "HKCU\\Software\\Wine\\X11 Driver" Managed dword
fails expect-reg "HKCU\\Software\\Wine\\X11 Driver" Managed missing
expect-reg "HKCU\\Software\\Wine\\X11 Driver" NoSuchValue missing
expect-reg-lacks "HKCU\\Software\\Wine\\X11 Driver" Managed "Y"
fails expect-reg-lacks "HKCU\\Software\\Wine\\X11 Driver" Managed "N"
fails start-reg "HKCU\\Software\\Wine\\X11 Driver" NoSuchValue

write-file "C:\\robot-selftest.txt" "some text"
expect-attributes "C:\\robot-selftest.txt" archive
fails expect-attributes "C:\\robot-selftest.txt" readonly,archive
set-attributes "C:\\robot-selftest.txt" readonly
expect-attributes "C:\\robot-selftest.txt" readonly,archive
set-attributes "C:\\robot-selftest.txt" archive
hold-open "C:\\robot-selftest.txt"
fails write-file "C:\\robot-selftest.txt" "other text"
fails expect-link Desktop robot-selftest.lnk "C:\\robot-selftest.txt" "" "" ",0"
fails expect-link NoSuchFolder robot-selftest.lnk "C:\\robot-selftest.txt" "" "" ",0"
mark

timeout 10
window "Robot Fixture"
close
confirm yes "Are you sure you want to quit?"
wait-exit robot_fixture.exe
