# shellcheck shell=bash disable=SC2154  # $build and $work come from run.sh
# Unattended installations and upgrades: the setup program's options (a
# silent installation and its log, a destination, the list of options, the
# logs and destinations refused), the uninstaller's quiet command, the
# earlier installation's place proposed, an upgrade's log keeping the earlier
# version's files, the version guard, the ftp values put back, and one setup
# and one removal at a time.
# Sourced by run.sh after install_checks.sh.

# NAME|EXIT: the setup program's exit status; args_NAME gives its arguments.
unattended_runs=(
  "silent-install|0"
  "silent-install-dir|0"
  "silent-locked|1603"
  "silent-unknown-option|1639"
  "silent-refused-paths|1639"
  "silent-slashes|0"
  "help-option|0"
  "unknown-option|1639"
  "silent-uninstall|0"
  "uninstall-ftp-value|0"
  "second-uninstall|0"
  "foreign-mutex|0"
  "remembered-destination|0"
  "upgrade-carries-log|0"
  "version-guard|0"
  "version-guard-silent|1638"
  "version-guard-force|0"
)
unattended_scenarios=()
for row in "${unattended_runs[@]}"; do
  unattended_scenarios+=("${row%%|*} $build/setup/SetupProg.exe ${row##*|}")
done
unset row

args_silent_install() { printf '%s\n' /S '/LOG=C:\setup.log'; }
check_silent_install() {
  check_installed "$1" || return 1
  local log=$1/drive_c/setup.log
  grep -q '^Tarnlink has been installed\.'$'\r''$' "$log" || { check_fail "setup.log: $(cat "$log")"; return 1; }
}

args_silent_install_dir() { printf '%s\n' /S '/D=C:\Other Dir\Tarnlink'; }

# An immutable destination: nothing installed, and the log says why.
args_silent_locked() { printf '%s\n' /s '/log=C:\setup.log'; }
prepare_silent_locked() {
  mkdir -p "$1/$install_dir"
  snapshot_before "$1"
  chattr +i "$1/$install_dir"
  e2e_at_exit "chattr -i '$1/$install_dir' 2>/dev/null"
}
check_silent_locked() {
  chattr -i "$1/$install_dir" || return 1
  grep -qF 'Error: Setup cannot create the directory C:\Program Files\Tarnlink\~Setup.tmp: Access denied.' \
    "$1/drive_c/setup.log" || { check_fail "setup.log: $(cat "$1/drive_c/setup.log")"; return 1; }
  check_prefix_unchanged "$1" '^\+ f \./setup\.log$'
}

# Command lines of a silent setup that name a log or a destination it must
# not use: OPTIONS|EXIT|MESSAGE, each refused with its message on standard
# error, before anything is written. run.sh runs the first, the robot the
# others; the prefix is compared once after all of them, and the files the
# log rows aim at keep their bytes.
refused_command_lines=(
  '/LOG=C:\windows|1639|Setup cannot write its log to C:\windows: it is a directory.'
  '/LOG=C:\nodir\x.log|1639|Setup cannot write its log to C:\nodir\x.log: its directory does not exist.'
  '/LOG=C:\link.log|1639|Setup cannot write its log to C:\link.log: it is reached through a link (it is C:\victim.txt).'
  '/LOG=C:\windows\win.ini|1639|Setup cannot write its log to C:\windows\win.ini: it is a file that is not an earlier log of this program.'
  '/D=rel\dir|1639|The destination rel\dir cannot be used: it is not a full path on a drive (C:\...) or a share (\\server\share\...).'
  '/D=C:\ads:stream|1639|The destination C:\ads:stream cannot be used: it names a stream (":" after the drive'"'"'s).'
  '/D=C:\|1639|The destination C:\ cannot be used: it is the root of a drive or share.'
  '/D=C:\a\..\..\b|1639|The destination C:\a\..\..\b cannot be used: it has a ".." part.'
  '/D=C:\Program Files\Tarnlink\..\..\windows|1639|The destination C:\Program Files\Tarnlink\..\..\windows cannot be used: it has a ".." part.'
  '/D=C:\a*|1639|The destination C:\a* cannot be used: it holds a wildcard or a character that no name holds.'
  '/D=C:\Tarn\CON|1639|The destination C:\Tarn\CON cannot be used: it has a part that names a device (CON).'
  '/D=\\srv\share\x|1603|Error: Setup cannot create the directory \\srv\share\x: '
  '/USER=anna /PASSFILE=C:\empty.txt|1603|Error: The first line of C:\empty.txt is empty: it must hold the FTP password.'
)
# The rows that need the build asking for credentials start that one.
TARN_CUSTOM_SETUP_PROGRAM=$(e2e_winpath "$build/setup/SetupProgCustom.exe")
export TARN_CUSTOM_SETUP_PROGRAM
refused_options() { printf "%s" "${1%%|*}"; }
args_silent_refused_paths() { printf '%s\n' /S "$(refused_options "${refused_command_lines[0]}")"; }
prepare_silent_refused_paths() {
  printf 'keep me\r\n' >"$1/drive_c/victim.txt"
  ln -s victim.txt "$1/drive_c/link.log"
  : >"$1/drive_c/empty.txt"
  snapshot_before "$1"
  sha256sum "$1/drive_c/victim.txt" "$1/drive_c/windows/win.ini" >"$(snapshot_of "$1" before).sums"
}
script_silent_refused_paths() {
  local row options exit program
  {
    echo "no-windows-until-exit SetupProg.exe"
    for row in "${refused_command_lines[@]:1}"; do
      options=$(refused_options "$row") exit=${row#*|}
      program=%TARN_SETUP_PROGRAM%
      [[ $options == /USER=* ]] && program=%TARN_CUSTOM_SETUP_PROGRAM%
      options=${options//\\/\\\\} options=${options//\"/\\\"}
      printf 'start "%s /S %s"\nexpect-exit %s\n' "$program" "$options" "${exit%%|*}"
    done
  } >"$1/silent-refused-paths.robot"
}
check_silent_refused_paths() {
  local row said
  said=$(cat "$work/silent-refused-paths.program.log" "$work/silent-refused-paths.robot.log")
  for row in "${refused_command_lines[@]}"; do
    grep -qF -- "${row#*|*|}" <<<"$said" || { check_fail "not said: ${row#*|*|}"; return 1; }
  done
  sha256sum -c --quiet "$(snapshot_of "$1" before).sums" || { check_fail "a file the log rows named changed"; return 1; }
  check_prefix_unchanged "$1"
}

# Forward slashes and a separator at the end: installed as with backslashes
# (the robot checks the uninstall entry), the log in the canonical form.
args_silent_slashes() { printf '%s\n' /S '/D=C:/Other Dir/Tarnlink/'; }
script_silent_slashes() { cp "$scenario_dir/silent-install-dir.robot" "$1/silent-slashes.robot"; }
check_silent_slashes() {
  local log="$1/drive_c/Other Dir/Tarnlink/install.log"
  grep -qF 'Copy: C:\Other Dir\Tarnlink\Tarnlink.exe' "$log" || { check_fail "install.log: $(cat "$log")"; return 1; }
}

args_silent_unknown_option() { printf '%s\n' /S /X; }
prepare_silent_unknown_option() { snapshot_before "$1"; }
check_silent_unknown_option() { check_prefix_unchanged "$1"; }
args_help_option() { printf '%s\n' '/?'; }
args_unknown_option() { printf '%s\n' /X; }

prepare_silent_uninstall() { snapshot_before "$1"; }
check_silent_uninstall() { check_prefix_restored "$1"; }

# The ftp command of before, as the uninstall entry keeps it, changed into
# an expandable command between the installation and the removal: it is not
# put back, the setup's command goes, and the report says so.
script_uninstall_ftp_value() {
  echo 'no-windows-until-exit SetupProg.exe' >"$1/uninstall-ftp-value.robot"
  cat >"$1/uninstall-ftp-value.then.robot" <<'ROBOT'
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
window "Information"
expect-text-has Static#2 "HKEY_CLASSES_ROOT\\ftp\\shell\\open\\command (default value): the value it held before is not put back, as it is not plain text of at most 2048 characters"
answer "Information" OK
expect-exit 0
ROBOT
}
args_uninstall_ftp_value() { printf '%s\n' /S; }
prepare_uninstall_ftp_value() { snapshot_before "$1"; }
between_uninstall_ftp_value() {
  flush_prefix "$1"
  e2e_wine "$1" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink' /v PreviousFtpCommand \
    /t REG_EXPAND_SZ /d 'cmd.exe /c calc.exe & %1' /f >/dev/null 2>&1
}
check_uninstall_ftp_value() {
  local command='system \[Software\\\\Classes\\\\ftp\\\\shell\\\\open\\\\command\] @='
  check_prefix_restored "$1" "^- $command" || return 1
  grep -q "^- $command" "$(snapshot_of "$1" after).diff" || { check_fail "the ftp command of before is still there"; return 1; }
}

# Two removals at once: the first waits at its question, the quiet one
# started meanwhile ends at once with 1618 and removes nothing; the first
# then removes everything.
script_second_uninstall() {
  echo 'no-windows-until-exit SetupProg.exe' >"$1/second-uninstall.robot"
  cat >"$1/second-uninstall.then.robot" <<'ROBOT'
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString
window "Confirm"
start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" QuietUninstallString
expect-exit 1618
expect-file "C:\\Program Files\\Tarnlink\\install.log" file
confirm yes "Are you sure you want to remove Tarnlink and all of its components?"
window "Information"
answer "Information" OK
wait-exit untarn.exe
ROBOT
}
args_second_uninstall() { printf '%s\n' /S; }
prepare_second_uninstall() { snapshot_before "$1"; }
check_second_uninstall() { check_prefix_restored "$1"; }

# Another program holds the setup's name, in its earlier form and in the
# global one, as any program may make them: the setup installs all the same.
args_foreign_mutex() { printf '%s\n' /S '/?'; }
script_foreign_mutex() {
  cat >"$1/foreign-mutex.robot" <<'ROBOT'
wait-exit SetupProg.exe
hold-mutex "Local\\Tarnlink Setup"
hold-mutex "Global\\Tarnlink Setup"
start "%TARN_SETUP_PROGRAM% /S"
timeout 120
expect-exit 0
ROBOT
}
check_foreign_mutex() { check_installed "$1"; }

# The earlier installation of the first part gets a file that only it
# installed, with its "Copy: " line.
prepare_upgrade_carries_log() { snapshot_before "$1"; }
between_upgrade_carries_log() {
  local log=$1/$install_dir/install.log
  printf 'old help\r\n' >"$1/$install_dir/OLDHELP.HLP"
  { head -n 2 "$log"; printf 'Copy: C:\\Program Files\\Tarnlink\\OLDHELP.HLP\r\n'; tail -n +3 "$log"; } >"$log.new" &&
    mv "$log.new" "$log"
}
check_upgrade_carries_log() { check_prefix_restored "$1"; }

# Tarnlink 3.0 registered as installed.
newer_version_installed() {
  e2e_wine "$1" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink' /v DisplayVersion \
    /d 3.0 /f >/dev/null 2>&1
  e2e_wine "$1" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink' /v InstallLocation \
    /d 'C:\Program Files\Tarnlink' /f >/dev/null 2>&1
}
prepare_version_guard() { newer_version_installed "$1"; }
prepare_version_guard_silent() {
  newer_version_installed "$1"
  snapshot_before "$1"
}
args_version_guard_silent() { printf '%s\n' /S; }
check_version_guard_silent() { check_prefix_unchanged "$1"; }
prepare_version_guard_force() { newer_version_installed "$1"; }
args_version_guard_force() { printf '%s\n' /S /FORCE; }
