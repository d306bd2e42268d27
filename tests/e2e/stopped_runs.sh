# shellcheck shell=bash disable=SC2154  # $build and $work come from run.sh
# Installations that do not go as planned: a file in use, Cancel, Alt+F4,
# every failure, a damaged setup, a destination that cannot be used, links
# and a second setup. The table says what each row's program must end with;
# scenarios/NAME.robot holds its steps. Every row that must leave nothing
# compares the whole prefix (every file under drive_c, every key and value
# of the registry files) before and after. Sourced by run.sh after
# install_checks.sh.

# NAME|PROGRAM|EXIT: the program run.sh starts and its exit status.
stopped_runs=(
  "file-in-use-retry|SetupProg|0"
  "file-in-use-cancel|SetupProg|0"
  "killed-reinstall|SetupProg|0"
  "killed-first-install|SetupProg|9"
  "close-during-run|SetupProg|1602"
  "alt-f4|SetupProg|0"
  "destination-readonly|SetupProg|1603"
  "registry-locked|SetupProg|1603"
  "shell-folders-missing|SetupProg|1603"
  "shell-folder-unknown|SetupProg|1603"
  "disk-full|SetupProg|1603"
  "damaged-setup|damaged-data|1603"
  "damaged-name|damaged-name|1603"
  "damaged-date|damaged-date|1603"
  "backup-fails|SetupProg|1602"
  "link-in-destination|SetupProg|0"
  "long-destination|SetupProg|1602"
  "destination-file|SetupProg|1602"
  "unmapped-drive|SetupProg|1602"
  "second-setup|SetupProg|1602"
)

stopped_run_scenarios=()
for row in "${stopped_runs[@]}"; do
  IFS='|' read -r run_name run_program run_status <<<"$row"
  case $run_program in
    damaged-*) run_program=$work/$run_program/SetupProg.exe ;;
    *) run_program=$build/setup/$run_program.exe ;;
  esac
  stopped_run_scenarios+=("$run_name $run_program $run_status")
done
unset row run_name run_program run_status

# The robot starts the setup program again for the rows that reinstall.
TARN_SETUP_PROGRAM=$(e2e_winpath "$build/setup/SetupProg.exe")
export TARN_SETUP_PROGRAM

# The snapshot before follows one Wine session (see prepare_install_uninstall).
snapshot_before() { prepare_install_uninstall "$1"; }

# Rows that remove the earlier installation in the end: the prefix as before
# the first installation.
prepare_file_in_use_cancel() { snapshot_before "$1"; }
check_file_in_use_cancel() { check_prefix_restored "$1"; }
prepare_killed_reinstall() { snapshot_before "$1"; }
check_killed_reinstall() { check_prefix_restored "$1"; }
# A file in the destination, held open where the install log goes, stops
# the first installation there for the kill; it stays as it was.
prepare_killed_first_install() {
  mkdir -p "$1/$install_dir"
  printf 'not a log\r\n' >"$1/$install_dir/install.log"
  snapshot_before "$1"
}
check_killed_first_install() { check_prefix_restored "$1"; }
# The reinstallation keeps the first one's sites.ini.
check_file_in_use_retry() { check_installed "$1" SITES.INI; }
check_alt_f4() { check_installed "$1"; }

# Rows that must leave nothing at all.
for name in close-during-run registry-locked shell-folders-missing shell-folder-unknown second-setup; do
  eval "prepare_${name//-/_}() { snapshot_before \"\$1\"; }"
done
unset name
check_close_during_run() { check_prefix_unchanged "$1"; }
check_second_setup() { check_prefix_unchanged "$1"; }
check_long_destination() { check_prefix_unchanged "$1"; }
# A volatile key is not written to the registry files: the uninstall key's
# subkeys are missing from them afterwards.
check_registry_locked() {
  check_prefix_unchanged "$1" '^- system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall[]\\]'
}
shell_folders_deleted='^- user \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders\]'
check_shell_folders_missing() { check_prefix_unchanged "$1" "$shell_folders_deleted"; }
check_shell_folder_unknown() { check_prefix_unchanged "$1" "$shell_folders_deleted"; }

# A copy of the setup program damaged where the row's program name says.
for what in data name date; do
  eval "prepare_damaged_$what() { damaged_setup \"\$work/damaged-$what/SetupProg.exe\" $what && snapshot_before \"\$1\"; }"
  eval "check_damaged_$what() { check_prefix_unchanged \"\$1\"; }"
done
unset what
prepare_damaged_setup() { prepare_damaged_data "$1"; }
# The two other damaged copies take the same steps.
script_damaged_name() { cp "$scenario_dir/damaged-setup.robot" "$1/damaged-name.robot"; }
script_damaged_date() { cp "$scenario_dir/damaged-setup.robot" "$1/damaged-date.robot"; }
check_damaged_setup() { check_prefix_unchanged "$1"; }

# The destination exists and is immutable, which stops root too. The flag is
# taken away again before the prefix is deleted, also after a failure.
prepare_destination_readonly() {
  mkdir -p "$1/$install_dir"
  snapshot_before "$1"
  chattr +i "$1/$install_dir"
  e2e_at_exit "chattr -i '$1/$install_dir' 2>/dev/null"
}
check_destination_readonly() {
  chattr -i "$1/$install_dir" || return 1
  check_prefix_unchanged "$1"
}

# Drive R: on a tmpfs of 64 KiB, too small for the product's program; it is
# mounted beside the prefix, not in it, so that deleting the prefix never
# meets the mount.
small_drive=$work/disk-full.small-drive
prepare_disk_full() {
  mkdir -p "$small_drive"
  mount -t tmpfs -o size=64k tmpfs "$small_drive" || return 1
  e2e_at_exit "umount '$small_drive' 2>/dev/null"
  ln -s "$small_drive" "$1/dosdevices/r:"
  snapshot_before "$1"
}
check_disk_full() {
  local left
  left=$(ls -A "$small_drive")
  [ -z "$left" ] || { check_fail "R: holds: $left"; return 1; }
  check_prefix_unchanged "$1"
}

# An earlier installation whose destination holds a file named Backup.
prepare_backup_fails() {
  earlier_install "$1"
  printf 'not a directory\r\n' >"$1/$install_dir/Backup"
  snapshot_before "$1"
}
check_backup_fails() { check_prefix_unchanged "$1"; }

# An earlier installation whose README.TXT is a link to a file outside.
prepare_link_in_destination() {
  earlier_install "$1"
  printf 'not the product'"'"'s\r\n' >"$1/drive_c/windows/victim.txt"
  rm "$1/$install_dir/README.TXT"
  ln -s ../../windows/victim.txt "$1/$install_dir/README.TXT"
}
check_link_in_destination() {
  [ ! -L "$1/$install_dir/README.TXT" ] || { check_fail "README.TXT is still a link"; return 1; }
  check_holds "$1/drive_c/windows/victim.txt" 'not the product'"'"'s\r\n' || return 1
  check_installed "$1" SITES.INI
}

# The destination's parent: a directory whose name makes the destination 248
# characters long, and a file where the destination would be.
prepare_long_destination() {
  mkdir -p "$1/drive_c/Long$(printf 'x%.0s' $(seq 232))"
  snapshot_before "$1"
}
prepare_destination_file() {
  printf 'a file\r\n' >"$1/drive_c/Tarnlink"
  snapshot_before "$1"
}
check_destination_file() { check_prefix_unchanged "$1"; }

# Drive R: leads nowhere; the destination is given with /D=.
prepare_unmapped_drive() {
  ln -s "$1/no-medium" "$1/dosdevices/r:"
  snapshot_before "$1"
}
args_unmapped_drive() { printf '%s\n' '/D=R:\Tarnlink'; }
check_unmapped_drive() { check_prefix_unchanged "$1"; }
