# shellcheck shell=bash disable=SC2154  # $build and $work come from run.sh
# Unattended installations and upgrades: the setup program's options (a
# silent installation and its log, a destination, the list of options), the
# uninstaller's quiet command, the earlier installation's place proposed, an
# upgrade's log keeping the earlier version's files, and the version guard.
# Sourced by run.sh after install_checks.sh.

# NAME|EXIT: the setup program's exit status; args_NAME gives its arguments.
unattended_runs=(
  "silent-install|0"
  "silent-install-dir|0"
  "silent-locked|1603"
  "silent-unknown-option|1639"
  "help-option|0"
  "unknown-option|1639"
  "silent-uninstall|0"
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

args_silent_unknown_option() { printf '%s\n' /S /X; }
prepare_silent_unknown_option() { snapshot_before "$1"; }
check_silent_unknown_option() { check_prefix_unchanged "$1"; }
args_help_option() { printf '%s\n' '/?'; }
args_unknown_option() { printf '%s\n' /X; }

prepare_silent_uninstall() { snapshot_before "$1"; }
check_silent_uninstall() { check_prefix_restored "$1"; }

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
