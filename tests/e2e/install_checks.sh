# shellcheck shell=bash disable=SC2154  # $build and $work come from run.sh
# What the installation scenarios check from outside once the program has
# ended, and the helpers for it: the expanded files against the archive's own
# listing (contents, dates), the install log line by line, values in the
# prefix's registry files, and snapshots of a prefix to compare before and
# after. Sourced by tests/e2e/run.sh, which sets $build. The checks run where
# `set -e` does not reach (run.sh tests their status), so every step that may
# fail returns by hand.

install_dir="drive_c/Program Files/Tarnlink"  # below the prefix
win_install_dir='C:\Program Files\Tarnlink'
archive=$build/products/tarnlink/product.arc
payload=$build/products/tarnlink/payload
tcompress=$build/host-tools/tools/tcompress

check_fail() {
  echo "check: $*" >&2
  return 1
}

# Stops the prefix's Wine processes, which writes the registry files.
flush_prefix() { WINEPREFIX=$1 wineserver -k 2>/dev/null || true; }

# The data of value NAME of KEY in a registry file of the prefix (system.reg
# or user.reg; KEY below the file's root, with single backslashes): a string
# unescaped, anything else as the file writes it (dword:000001cf).
reg_file_value() {
  REG_KEY="[${2//\\/\\\\}]" REG_NAME="\"$3\"=" awk '
    index($0, ENVIRON["REG_KEY"] " ") == 1 { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && index($0, ENVIRON["REG_NAME"]) == 1 {
      v = substr($0, length(ENVIRON["REG_NAME"]) + 1)
      if (v ~ /^".*"$/) { v = substr(v, 2, length(v) - 2); gsub(/\\\\/, "\\", v) }
      print v
      exit
    }' "$1"
}

# The directory of one of the user's shell folders, as the registry says.
shell_folder() {
  reg_file_value "$1/user.reg" 'Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' "$2"
}

# The archive's files, one "NAME DATE TIME" a line, in archive order.
archive_files() {
  "$tcompress" l "$archive" | awk 'NR > 1 && NF == 7 { print $7, $4, $5 }'
}

# Every file of the archive but the named ones was expanded with its stored
# contents and date: the uninstaller into the Windows directory, the others
# into the destination. check_expanded_files PREFIX [NAME...]
check_expanded_files() {
  local prefix=$1 name date time target stamp
  shift
  while read -r name date time; do
    if printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
    target=$prefix/$install_dir/$name
    [ "$name" = untarn.exe ] && target=$prefix/drive_c/windows/untarn.exe
    [ -f "$target" ] || { check_fail "$target is missing"; return 1; }
    cmp -s "$target" "$payload/$name" || { check_fail "$target differs from the archive's $name"; return 1; }
    stamp=$(date -d "@$(stat -c %Y "$target")" '+%Y-%m-%d %H:%M:%S')
    [ "$stamp" = "$date $time" ] || { check_fail "$target is dated $stamp, stored $date $time"; return 1; }
  done < <(archive_files)
  [ ! -e "$prefix/$install_dir/untarn.exe" ] || { check_fail "untarn.exe lies in the destination"; return 1; }
}

# A timestamp of the log: the short date, then the long time unless it is
# exactly midnight, in any of the usual forms of the user's locale.
log_time='[0-9]{1,4}[./-][0-9]{1,2}[./-][0-9]{1,4}( [0-9]{1,2}[:.][0-9]{2}[:.][0-9]{2}( ?[AP]M)?)?'

# The install log holds exactly the given lines, each ended by CR LF; "@T" in
# a line stands for a timestamp. check_log PREFIX LINE...
check_log() {
  local log=$1/$install_dir/install.log want got n=0
  shift
  [ -f "$log" ] || { check_fail "there is no install.log"; return 1; }
  [ "$(tail -c 2 "$log" | od -A n -t x1 | tr -d ' ')" = 0d0a ] ||
    { check_fail "install.log does not end with CR LF"; return 1; }
  while IFS= read -r got; do
    n=$((n + 1))
    [ "${got: -1}" = $'\r' ] || { check_fail "log line $n does not end with CR LF: $got"; return 1; }
    got=${got%$'\r'}
    [ $n -le $# ] || { check_fail "log line $n is one too many: $got"; return 1; }
    want=${!n}
    if [[ $want == *@T ]]; then
      [[ $got =~ ^"${want%@T}"$log_time$ ]] || { check_fail "log line $n is \"$got\", expected \"$want\""; return 1; }
    else
      [ "$got" = "$want" ] || { check_fail "log line $n is \"$got\", expected \"$want\""; return 1; }
    fi
  done <"$log"
  [ $n -eq $# ] || { check_fail "install.log has $n lines, expected $#"; return 1; }
}

# The log of a complete installation into the default destination, less the
# "Copy: " lines of the named files. expected_log PREFIX [NAME...]
expected_log() {
  local prefix=$1 name date time link
  shift
  echo "*** Install started: @T"
  echo "AppName: Tarnlink"
  while read -r name date time; do
    [ "$name" = untarn.exe ] && continue
    printf '%s\n' "$@" | grep -qx "$name" || echo "Copy: $win_install_dir\\$name"
  done < <(archive_files)
  echo 'RegKey: ftp\shell\open\command'
  for link in "$(shell_folder "$prefix" 'Start Menu')\\Programs" "$(shell_folder "$prefix" SendTo)" \
    "$(shell_folder "$prefix" Desktop)"; do
    echo "CreateFile: $link\\Tarnlink.lnk"
  done
  for name in tarnlink.ini tarnlink.log sites.ini; do echo "CreateFile: $win_install_dir\\$name"; done
  echo "*** Install Completed: @T"
}

# check_installed PREFIX [NAME...]: the files and the log of a complete
# installation, the named archive files left out.
check_installed() {
  local -a lines
  flush_prefix "$1"
  mapfile -t lines < <(expected_log "$@")
  check_expanded_files "$@" && check_log "$1" "${lines[@]}"
}

# The uninstall entry's size: the archive's total size in KiB, rounded up.
check_estimated_size() {
  local total want got
  total=$(od -A n -t u4 -j 8 -N 4 "$archive" | tr -d ' ')
  want=dword:$(printf '%08x' $(((total + 1023) / 1024)))
  got=$(reg_file_value "$1/system.reg" 'Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink' EstimatedSize)
  [ "$got" = "$want" ] || { check_fail "EstimatedSize is $got, expected $want (archive total $total bytes)"; return 1; }
}

prepare_install_fresh() {
  # A fresh prefix has the ftp open command but no icon key: give it one too.
  e2e_wine "$1" reg add 'HKCR\ftp\DefaultIcon' /f >/dev/null 2>&1
}
check_install_fresh() { check_installed "$1" && check_estimated_size "$1"; }

# What a prefix holds, for comparing it before and after: every file and
# directory under drive_c, and every key and value of the registry files, one
# a line, each value after its key and its hive ("system [KEY] "NAME"=DATA"),
# sorted, without the files' timestamps. prefix_snapshot PREFIX OUT  (OUT.files
# and OUT.reg)
prefix_snapshot() {
  (cd "$1/drive_c" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$2.files"
  local hive
  for hive in system user userdef; do
    HIVE=$hive awk '
      /^#/ { next }
      /^\[/ { sub(/\] [0-9]+$/, "]"); key = ENVIRON["HIVE"] " " $0; print key; next }
      key == "" || $0 == "" { next }
      { part = $0; if (line != "") sub(/^ +/, "", part); line = line part }
      /\\$/ { sub(/\\$/, "", line); next }
      { print key " " line; line = "" }' "$1/$hive.reg"
  done | LC_ALL=C sort >"$2.reg"
}

# Where a scenario keeps its snapshots: beside its logs.
snapshot_of() { echo "$work/$(basename "$1" .prefix).$2"; }

# The snapshot before follows one Wine session, so that what Wine itself
# renews in every session (its device keys) is in it already.
prepare_install_uninstall() {
  e2e_wine "$1" reg query 'HKLM\Software' /ve >/dev/null 2>&1 || true
  flush_prefix "$1"
  prefix_snapshot "$1" "$(snapshot_of "$1" before)"
}
# The lines that differ between two snapshot files, "- " gone, "+ " new.
snapshot_diff() {
  diff --old-line-format='- %L' --new-line-format='+ %L' --unchanged-line-format='' "$1" "$2" || true
}

# What Wine itself rewrites whenever a program opens the display or starts:
# its display and monitor device keys, and its font settings, which it
# rewrites for the code page of the programs it starts (theirs is UTF-8, its
# own tools' the legacy one). Every comparison of a prefix allows it.
wine_session_keys='^[-+] system \[System\\\\CurrentControlSet\\\\Control\\\\Class\\\\\{4D36E96[8E]-E325-11CE-BFC1-08002BE10318\}[]\\]
^[-+] (system|user) \[(System\\\\CurrentControlSet\\\\Hardware Profiles\\\\Current\\\\Software\\\\Fonts|Software\\\\Wine\\\\Fonts)\]'
# What may differ after an installation and its removal besides: the
# uninstaller, which stays until Windows restarts and is scheduled for
# removal then. The ftp values the setup took over are back.
uninstall_leftovers='^\+ f \./windows/untarn\.exe$
^\+ system \[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\] "PendingFileRenameOperations"=str\(7\):"\\\\\?\?\\\\C:\\\\windows\\\\untarn\.exe\\0\\0"$'

# compare_with_snapshot PREFIX ALLOWED: the prefix against its snapshot
# before; every difference must match a line of the patterns in ALLOWED.
compare_with_snapshot() {
  local before after left allowed=$wine_session_keys${2:+$'\n'$2}
  before=$(snapshot_of "$1" before) after=$(snapshot_of "$1" after)
  flush_prefix "$1"
  prefix_snapshot "$1" "$after"
  { snapshot_diff "$before.files" "$after.files"; snapshot_diff "$before.reg" "$after.reg"; } >"$after.diff"
  echo "expected differences:"
  grep -E "$allowed" "$after.diff"
  left=$(grep -v -E "$allowed" "$after.diff")
  [ -z "$left" ] || { check_fail "the prefix differs from before:"$'\n'"$left"; return 1; }
}

# check_prefix_restored PREFIX [PATTERN]: after an installation and its
# removal, the prefix as its snapshot before, apart from the uninstaller's
# leftovers and the differences PATTERN allows.
check_prefix_restored() {
  compare_with_snapshot "$1" "$uninstall_leftovers${2:+$'\n'$2}" || return 1
  local diff
  diff=$(snapshot_of "$1" after).diff
  if ! grep -q '^+ f \./windows/untarn\.exe$' "$diff" || ! grep -q PendingFileRenameOperations "$diff"; then
    check_fail "the uninstaller is not scheduled for removal"
    return 1
  fi
}

# check_prefix_unchanged PREFIX [PATTERN]: nothing of the product anywhere, the
# prefix exactly as before apart from what PATTERN allows.
check_prefix_unchanged() { compare_with_snapshot "$1" "${2:-}"; }

check_install_uninstall() { check_prefix_restored "$1"; }

check_uninstall_declined() { check_installed "$1"; }
check_uninstall_damaged_log() { check_expanded_files "$1"; }

# A copy of the setup program with one byte of its archive changed: in the
# middle of the first file's stored data, in its stored name, or in its date
# (which no checksum covers). The archive is found by its header, the
# signature followed by the method ID (the bare signature also occurs in the
# program's code). damaged_setup OUT data|name|date
damaged_setup() {
  local program=$build/setup/SetupProg.exe header name_length stored offset byte record
  header=$(grep -obUaP 'SPIS\x1aLZH' "$program" | cut -d: -f1)
  [ "$(wc -w <<<"$header")" -eq 1 ] || { check_fail "the archive header is not found once in $program"; return 1; }
  record=$((header + 21))
  name_length=$(od -A n -t u2 -j "$record" -N 2 "$program" | tr -d ' ')
  stored=$(od -A n -t u4 -j $((record + 12)) -N 4 "$program" | tr -d ' ')
  case $2 in
    data) offset=$((record + 25 + name_length + stored / 2)) ;;
    name) offset=$((record + 25 + 3)) ;;
    date) offset=$((record + 4)) ;;
  esac
  byte=$(od -A n -t u1 -j "$offset" -N 1 "$program" | tr -d ' ')
  mkdir -p "$(dirname "$1")"
  cp "$program" "$1"
  printf '%b' "\\$(printf '%03o' $((byte ^ 0x10)))" | dd of="$1" bs=1 seek="$offset" conv=notrunc status=none
}

# An earlier installation, made by hand: a program, a readme and a settings
# file of the user's (its name in lower case, as the product writes it), a
# file of the user's own that the archive does not hold, and a log that the
# new one replaces.
earlier_install() {
  local dest=$1/$install_dir
  mkdir -p "$dest"
  printf 'earlier program\r\n' >"$dest/Tarnlink.exe"
  printf 'earlier readme\r\n' >"$dest/README.TXT"
  printf '[Sites]\r\nmine=ftp.example.org\r\n' >"$dest/sites.ini"
  printf 'notes\r\n' >"$dest/notes.txt"
  printf '*** Install started: 1/2/2020 3:04:05 PM\r\nAppName: Tarnlink\r\n' >"$dest/install.log"
}

# The file in directory $1 whose name is $2 in any letter case, when there is
# exactly one.
only_file_named() {
  local found
  found=$(find "$1" -maxdepth 1 -type f -iname "$2")
  if [ -z "$found" ] || [ "$(wc -l <<<"$found")" -ne 1 ]; then
    check_fail "$1 holds not one $2 but: ${found:-none}"
    return 1
  fi
  echo "$found"
}

# check_holds FILE TEXT: the file holds exactly TEXT (printf escapes).
check_holds() {
  # shellcheck disable=SC2059
  cmp -s "$1" <(printf "$2") || { check_fail "$1 does not hold what it should: $(od -c "$1" | head -3)"; return 1; }
}

prepare_reinstall_keep() { earlier_install "$1"; }
check_reinstall_keep() {
  local dest=$1/$install_dir settings
  settings=$(only_file_named "$dest" sites.ini) || return 1
  check_holds "$settings" '[Sites]\r\nmine=ftp.example.org\r\n' && check_holds "$dest/notes.txt" 'notes\r\n' ||
    return 1
  [ ! -e "$dest/Backup" ] || { check_fail "a Backup directory was made"; return 1; }
  check_installed "$1" SITES.INI
}

prepare_reinstall_backup() {
  earlier_install "$1"
  mkdir -p "$1/$install_dir/Backup"
  printf 'an earlier backup\r\n' >"$1/$install_dir/Backup/Tarnlink.exe"
}
check_reinstall_backup() {
  local dest=$1/$install_dir settings
  check_holds "$dest/Backup/Tarnlink.exe" 'earlier program\r\n' &&
    check_holds "$dest/Backup/README.TXT" 'earlier readme\r\n' &&
    check_holds "$dest/notes.txt" 'notes\r\n' || return 1
  settings=$(only_file_named "$dest/Backup" sites.ini) || return 1
  check_holds "$settings" '[Sites]\r\nmine=ftp.example.org\r\n' || return 1
  only_file_named "$dest" sites.ini >/dev/null || return 1
  [ "$(find "$dest/Backup" -mindepth 1 | wc -l)" -eq 3 ] || { check_fail "Backup holds $(ls "$dest/Backup")"; return 1; }
  check_installed "$1"
}

prepare_ftp_absent() { e2e_wine "$1" reg delete 'HKCR\ftp' /f >/dev/null 2>&1; }
check_ftp_absent() { check_installed "$1"; }

