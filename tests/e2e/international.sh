# shellcheck shell=bash disable=SC2154  # $build and $work come from run.sh
# The scenarios of users beyond ASCII and 96 DPI: their set-up before the
# program starts and their checks once it has ended. Sourced by
# tests/e2e/run.sh after install_checks.sh, whose helpers they use.

international_scenarios=(
  "install-non-ascii $build/setup/SetupProg.exe"
  "profile-non-ascii $build/setup/SetupProg.exe"
  "keyboard $build/setup/SetupProg.exe"
  "keyboard-credentials $build/setup/SetupProgCustom.exe 1602"
  "keyboard-error-dialog $build/setup/SetupProg.exe 1602"
  "dpi-144 $build/setup/SetupProg.exe 1602"
  "dpi-192 $build/setup/SetupProg.exe 1602"
)

# A folder C:\日本語 to install into; the snapshot follows it.
prepare_install_non_ascii() {
  mkdir -p "$1/drive_c/日本語"
  prepare_install_uninstall "$1"
}
check_install_non_ascii() { check_prefix_restored "$1"; }

# The profile's folders named outside ASCII, as Wine names a profile after
# the Unix user: the user's shell folders point into C:\users\Jürgen
# Ελληνικά 日本, whose folders exist (the shortcuts' folders are kept by the
# uninstaller, as a real profile's are).
profile_name='Jürgen Ελληνικά 日本'
prepare_profile_non_ascii() {
  local profile=$1/drive_c/users/$profile_name roaming='AppData\Roaming\Microsoft\Windows'
  mkdir -p "$profile/Desktop" "$profile/AppData/Roaming/Microsoft/Windows/SendTo" \
    "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  local win_profile="C:\\\\users\\\\$profile_name" reg=$1.profile.reg key
  {
    printf 'Windows Registry Editor Version 5.00\r\n'
    for key in 'Shell Folders' 'User Shell Folders'; do
      printf '\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\%s]\r\n' "$key"
      printf '"Desktop"="%s\\\\Desktop"\r\n' "$win_profile"
      printf '"SendTo"="%s\\\\%s\\\\SendTo"\r\n' "$win_profile" "${roaming//\\/\\\\}"
      printf '"Start Menu"="%s\\\\%s\\\\Start Menu"\r\n' "$win_profile" "${roaming//\\/\\\\}"
    done
  } | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$reg"
  e2e_wine "$1" regedit /S "$(e2e_winpath "$reg")" >/dev/null 2>&1
  rm -f "$reg"
  prepare_install_uninstall "$1"
}
check_profile_non_ascii() { check_prefix_restored "$1"; }

# Drive R: leads nowhere, as for drive-error.
prepare_keyboard_error_dialog() { prepare_drive_error "$1"; }

# The display at 144 and 192 DPI, as Wine's own setting gives it; the
# prefix's processes end so that the next one starts with it.
set_log_pixels() {
  e2e_wine "$1" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f >/dev/null 2>&1
  flush_prefix "$1"
}
prepare_dpi_144() { set_log_pixels "$1" 144; }
prepare_dpi_192() { set_log_pixels "$1" 192; }
