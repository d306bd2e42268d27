# shellcheck shell=bash disable=SC2154  # $build and $work come from run.sh
# The uninstaller against tampered logs and planted links. Each row of the
# table is a scenario of its own: a real installation, then the row's
# tampering from outside the prefix (between_NAME), then the removal through
# the uninstall entry, answering what the uninstaller shows. Every row then
# compares the prefix before the installation with the prefix after the
# removal: whatever the log said, everything outside the product's own
# files and keys must be as it was. Sourced by run.sh after install_checks.sh.

# NAME|INSTALL|EXIT|CAPTION|TEXT
#   INSTALL  how the setup is walked: fresh, backup, existing (the destination
#            exists already) or custom (the build that asks for credentials)
#   EXIT     the uninstaller's exit status
#   CAPTION  the dialog it ends with: "Error" for a refusal (it asks nothing
#            then), "Information" or "Warning" after a removal
#   TEXT     a part of that dialog's text, in the robot's quoting
#   (EXIT, CAPTION and TEXT "-": the quiet removal, whose outcome the row's
#   own check judges)
uninstall_rules=(
  'links-outside|fresh|0|Information|Left alone, as they are not part of this installation:\r\n    C:\\users\\Public\\Desktop\\Other.lnk: not part of the installation in C:\\Program Files\\Tarnlink\r\n    C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Other.lnk: not part of the installation in C:\\Program Files\\Tarnlink\r\n    C:\\windows\\system32\\victim.lnk: not part of the installation in C:\\Program Files\\Tarnlink'
  'directory-link|fresh|1|Warning|Could not be removed:\r\n    C:\\Program Files\\Tarnlink\\evil\\victim.txt: not removed, it is reached through the link C:\\Program Files\\Tarnlink\\evil to C:\\windows\r\n'
  'file-link|fresh|0|Information|Removed:\r\n    C:\\Program Files\\Tarnlink\\Tarnlink.exe\r\n    C:\\Program Files\\Tarnlink\\Tarnlink.hlp\r\n    C:\\Program Files\\Tarnlink\\README.TXT\r\n'
  'other-product|fresh|2|Error|The install log is not one of Tarnlink: it names Other Product.\r\n\r\nNothing has been removed.'
  'other-program|fresh|0|Information|Left alone, as they are not part of this installation:\r\n    C:\\Program Files\\Internet Explorer\\iexplore.exe: not part of the installation in C:\\Program Files\\Tarnlink\r\n    C:\\windows\\system32\\winebrowser.exe: not part of the installation in C:\\Program Files\\Tarnlink'
  'unwritable|fresh|1|Warning|Could not be removed:\r\n    C:\\Program Files\\Tarnlink\\Tarnlink.exe: it is still there after the system reported it removed\r\n'
  'huge-log|fresh|2|Error|is larger than any installation writes (over 1 MB).\r\n\r\nNothing has been removed.'
  'backups|backup|0|Information|\r\n    C:\\Program Files\\Tarnlink\\Backup\\\r\n    C:\\Program Files\\Tarnlink\\\r\n'
  'kept-settings|existing|0|Information|Kept, as they hold files that Setup did not install:\r\n    C:\\Program Files\\Tarnlink\\'
  'credentials|custom|0|Information|HKEY_CURRENT_USER\\Software\\Halyard (Pass)'
  'racing|fresh|-|-|-'
)

# The product's own files and keys, which an installation adds and a removal
# takes away again: the differences every row allows besides Wine's own and
# the uninstaller's leftovers. (The registry files list a key without values
# only while it has no subkeys either, so the uninstall key's own line comes
# and goes with the product's entry.)
rules_product_own='^[-+] [fdl] \./Program Files/Tarnlink(/|$)
^[-+] [fdl] \./windows/untarn\.exe$
^[-+] [fd] .*/Tarnlink\.lnk$
^[-+] system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\(Uninstall\\\\Tarnlink|App Paths\\\\Tarnlink\.exe)\]
^[-+] system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\]$
^[-+] system \[Software\\\\Classes\\\\ftp\\\\(DefaultIcon|shell\\\\open\\\\command)\] @=
^[-+] user \[Software\\\\Halyard\] "(User|Pass)"='

uninstall_rule_scenarios=()
for row in "${uninstall_rules[@]}"; do
  IFS='|' read -r rule_name rule_install _ <<<"$row"
  rule_program=$build/setup/SetupProg.exe
  [ "$rule_install" = custom ] && rule_program=$build/setup/SetupProgCustom.exe
  uninstall_rule_scenarios+=("uninstall-rule-$rule_name $rule_program")
done

# The robot's steps for walking the setup to its end, one way of the table's.
rules_install_steps() {
  local exe=SetupProg.exe
  echo 'window "Tarnlink"'
  echo 'click "&Next >>"'
  if [ "$1" = custom ]; then
    exe=SetupProgCustom.exe
    echo 'type Edit#1 "anna.berg"'
    echo 'type Edit#2 "Pa55 word!"'
    echo 'click "&Next >>"'
  fi
  echo 'click "&Next >>"'
  [ "$1" = existing ] || echo 'confirm yes'
  if [ "$1" = backup ]; then
    echo 'confirm yes "Do you want to backup replaced files ?"'
  else
    echo 'confirm no "Do you want to backup replaced files ?"'
  fi
  echo 'timeout 120'
  echo 'window "Tarnlink"'
  echo 'expect "Click Finish to complete Setup." visible'
  echo 'timeout 10'
  echo 'click "Finish"'
  echo "wait-exit $exe"
}

# The robot's steps for the removal: started as the system starts it, Yes to
# its question (unless it refuses at once), then the dialog it ends with.
rules_removal_steps() {
  local caption=$1 text=$2 exit_status=$3 question=$4
  echo 'mark'
  echo 'start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString'
  [ "$caption" = Error ] || echo "confirm yes \"$question\""
  echo "window \"$caption\""
  echo "expect-text-has Static#2 \"$text\""
  echo 'elapsed "from its start to its last dialog"'
  echo "answer \"$caption\" OK"
  echo "expect-exit $exit_status"
}

rules_row() {
  local row
  for row in "${uninstall_rules[@]}"; do
    [[ $row == "$1|"* ]] && { echo "$row"; return 0; }
  done
  return 1
}

# script_uninstall_rule_NAME DIR, prepare_..., between_..., check_...: the
# same for every row, with the row's own parts where it has them.
rules_script() {
  local name=$1 dir=$2 install exit_status caption text question
  IFS='|' read -r _ install exit_status caption text <<<"$(rules_row "$name")"
  question='Are you sure you want to remove Tarnlink and all of its components?'
  [ "$name" = kept-settings ] &&
    question='Are you sure you want to remove Tarnlink and all of its components, including your sites.ini?'
  rules_install_steps "$install" >"$dir/uninstall-rule-$name.robot"
  if [ "$caption" = - ]; then
    printf '%s\n' 'start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" QuietUninstallString' \
      'timeout 240' 'wait-exit untarn.exe' >"$dir/uninstall-rule-$name.then.robot"
    return
  fi
  rules_removal_steps "$caption" "$text" "$exit_status" "$question" >"$dir/uninstall-rule-$name.then.robot"
}

rules_prepare() {
  local name=$1 prefix=$2
  # The ftp icon key with a value of its own, as another program left it, so
  # that every row shows whether it is put back.
  e2e_wine "$prefix" reg add 'HKCR\ftp\DefaultIcon' /ve /d 'C:\windows\system32\winebrowser.exe,1' /f >/dev/null 2>&1
  if declare -F "rules_prepare_${name//-/_}" >/dev/null; then "rules_prepare_${name//-/_}" "$prefix"; fi
  prepare_install_uninstall "$prefix"
}

rules_between() {
  local name=$1 prefix=$2
  flush_prefix "$prefix"
  if declare -F "rules_between_${name//-/_}" >/dev/null; then "rules_between_${name//-/_}" "$prefix"; fi
}

# The row's own check first (it may have to undo its tampering), then the
# comparison of the whole prefix, then what the row looks for in the
# differences.
rules_check() {
  local name=$1 prefix=$2
  flush_prefix "$prefix"
  if declare -F "rules_after_${name//-/_}" >/dev/null; then "rules_after_${name//-/_}" "$prefix" || return 1; fi
  local allowed=$uninstall_leftovers$'\n'$rules_product_own
  if declare -F "rules_allow_${name//-/_}" >/dev/null; then allowed+=$'\n'$("rules_allow_${name//-/_}"); fi
  compare_with_snapshot "$prefix" "$allowed" || return 1
  if declare -F "rules_check_${name//-/_}" >/dev/null; then
    "rules_check_${name//-/_}" "$prefix" "$(snapshot_of "$prefix" after).diff"
  fi
}

for row in "${uninstall_rules[@]}"; do
  IFS='|' read -r rule_name _ <<<"$row"
  fn=${rule_name//-/_}
  eval "script_uninstall_rule_$fn() { rules_script '$rule_name' \"\$1\"; }"
  eval "prepare_uninstall_rule_$fn() { rules_prepare '$rule_name' \"\$1\"; }"
  eval "between_uninstall_rule_$fn() { rules_between '$rule_name' \"\$1\"; }"
  eval "check_uninstall_rule_$fn() { rules_check '$rule_name' \"\$1\"; }"
done
unset row rule_name rule_install rule_program fn

# Nothing of the installation may be left where a row removes it all.
rules_removed_all() {
  if grep -E '^\+ [fdl] \./Program Files/Tarnlink(/|$)|^\+ system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\(Uninstall\\\\Tarnlink|App Paths)' "$1"; then
    check_fail "the removal left the above"
    return 1
  fi
}

# The install log of the prefix, and lines put into it before its last one
# (each ended by CR LF): rules_log_insert PREFIX LINE...
rules_log() { echo "$1/$install_dir/install.log"; }
rules_log_insert() {
  local log
  log=$(rules_log "$1")
  shift
  { head -n -1 "$log"; printf '%s\r\n' "$@"; tail -n 1 "$log"; } >"$log.new" && mv "$log.new" "$log"
}

# Shortcut files of others, and one in the system directory, that the log
# then claims as the product's.
rules_prepare_links_outside() {
  local c=$1/drive_c
  mkdir -p "$c/users/Public/Desktop" "$c/ProgramData/Microsoft/Windows/Start Menu/Programs"
  for f in "$c/users/Public/Desktop/Other.lnk" "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Other.lnk" \
    "$c/windows/system32/victim.lnk"; do
    printf 'not the product'"'"'s\r\n' >"$f"
  done
}
rules_between_links_outside() {
  rules_log_insert "$1" 'CreateFile: C:\users\Public\Desktop\Other.lnk' \
    'CreateFile: C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Other.lnk' \
    'CreateFile: C:\windows\system32\victim.lnk'
}
rules_check_links_outside() { rules_removed_all "$2"; }

# A link to the Windows directory inside the destination, and a file the log
# claims through it.
rules_prepare_directory_link() { printf 'victim\r\n' >"$1/drive_c/windows/victim.txt"; }
rules_between_directory_link() {
  ln -s ../../windows "$1/$install_dir/evil"
  rules_log_insert "$1" 'Copy: C:\Program Files\Tarnlink\evil\victim.txt'
}

# An installed file replaced by a link to a file outside: the link goes, the
# file it points at stays.
rules_prepare_file_link() { printf 'victim\r\n' >"$1/drive_c/windows/victim.txt"; }
rules_between_file_link() {
  rm "$1/$install_dir/README.TXT"
  ln -s ../../windows/victim.txt "$1/$install_dir/README.TXT"
}
rules_check_file_link() { rules_removed_all "$2"; }

# Another product's uninstall entry, with a subkey, and a log naming it.
rules_prepare_other_product() {
  e2e_wine "$1" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Other Product\Sub' /v Data /d kept /f \
    >/dev/null 2>&1
}
rules_between_other_product() { sed -i 's/^AppName: Tarnlink\r$/AppName: Other Product\r/' "$(rules_log "$1")"; }

# The first "Copy: " line, which names the program, naming others': the
# browser of a fresh prefix, which has its App Paths entry, and the system's
# ftp handler, given one here.
rules_prepare_other_program() {
  e2e_wine "$1" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\winebrowser.exe' /ve \
    /d 'C:\windows\system32\winebrowser.exe' /f >/dev/null 2>&1
}
rules_between_other_program() {
  local log
  log=$(rules_log "$1")
  { head -n 2 "$log"; printf '%s\r\n' 'Copy: C:\Program Files\Internet Explorer\iexplore.exe' \
    'Copy: C:\windows\system32\winebrowser.exe'; tail -n +3 "$log"; } >"$log.new" && mv "$log.new" "$log"
}
rules_check_other_program() { rules_removed_all "$2"; }

# The destination made immutable after the installation: Wine reports each
# deletion as done, and the uninstaller finds the files still there.
rules_between_unwritable() {
  chattr +i "$1/$install_dir"
  e2e_at_exit "chattr -i '$1/$install_dir' 2>/dev/null"
}
rules_after_unwritable() {
  chattr -i "$1/$install_dir" || return 1
  [ -f "$1/$install_dir/install.log" ] || { check_fail "the install log went"; return 1; }
  grep -q '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tarnlink\]' "$1/system.reg" ||
    { check_fail "the uninstall entry went"; return 1; }
}

# A log of 100,000 lines: refused at once, before anything is removed.
rules_between_huge_log() {
  local log
  log=$(rules_log "$1")
  {
    printf '*** Install started: 1/2/2020\r\nAppName: Tarnlink\r\n'
    seq 100000 | sed 's/.*/Copy: C:\\Program Files\\Tarnlink\\file&.txt\r/'
    printf '*** Install Completed: 1/2/2020\r\n'
  } >"$log"
}

# The user's files of an earlier installation: the settings file stays with
# backups declined (the question then names it), and the user's notes keep
# the destination.
rules_prepare_kept_settings() { earlier_install "$1"; }
rules_check_kept_settings() {
  [ -f "$1/$install_dir/notes.txt" ] || { check_fail "notes.txt went"; return 1; }
  [ "$(ls -A "$1/$install_dir")" = notes.txt ] || { check_fail "the destination holds $(ls -A "$1/$install_dir")"; return 1; }
}

# Values and a key of another program of the firm beside the credentials.
rules_prepare_credentials() {
  e2e_wine "$1" reg add 'HKCU\Software\Halyard' /v Keep /d mine /f >/dev/null 2>&1
  e2e_wine "$1" reg add 'HKCU\Software\Halyard\Other' /v Data /d theirs /f >/dev/null 2>&1
}
rules_check_credentials() { rules_removed_all "$2"; }
rules_check_backups() { rules_removed_all "$2"; }

# A directory of the installation with 1,500 listed files, exchanged again
# and again, from outside Wine, with a link to a directory of the Windows
# directory that holds files of the same names, while the uninstaller
# removes it. The uninstaller opens, makes and deletes everything relative
# to the directories it checked and holds. Wine opens relative to a held
# directory too, but follows a link to a directory when asked not to, names
# what it opened by a path it looks up apart, and carries out a deletion by
# that name (after checking that the name still leads to the same file) and
# a rename by names: the walk therefore looks at each directory by its name
# a few times more, and refuses one that is not the same each time. What
# Wine alone still does (a swap between its check and its unlink) is counted,
# not failed; everything else holds: nothing outside is emptied, changed or
# added (no temporary file lands there), and the removal does not call
# itself complete while a listed file stays.
rules_racing_files=1500
rules_prepare_racing() {
  local vict=$1/drive_c/windows/vict
  mkdir -p "$vict"
  seq -f '%04g' "$rules_racing_files" | while read -r n; do echo "victim $n" >"$vict/f$n.txt"; done
}
rules_between_racing() {
  local dir=$1/$install_dir n lines
  mkdir -p "$dir/data"
  seq -f '%04g' "$rules_racing_files" | while read -r n; do echo "data $n" >"$dir/data/f$n.txt"; done
  ln -s ../../windows/vict "$dir/datalink"
  mapfile -t lines < <(seq -f 'Copy: C:\Program Files\Tarnlink\data\f%04g.txt' "$rules_racing_files")
  rules_log_insert "$1" "${lines[@]}"
  cc -O2 -o "$work/swap_racer" "$e2e_root/tests/e2e/swap_racer.c" || return 1
  rm -f "$1.racer.stop"
  "$work/swap_racer" "$dir/data" "$dir/datalink" "$1.racer.stop" >"$1.racer.log" 2>&1 &
  echo $! >"$1.racer.pid"
  e2e_at_exit "touch '$1.racer.stop'"
}
rules_after_racing() {
  touch "$1.racer.stop"
  local pid
  pid=$(cat "$1.racer.pid")
  while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  cat "$1.racer.log"
}
rules_allow_racing() { echo '^- f \./windows/vict/f[0-9]{4}\.txt$'; }
rules_check_racing() {
  local vict=$1/drive_c/windows/vict dir=$1/$install_dir n bad=0 gone=0 left
  for n in $(seq -f '%04g' "$rules_racing_files"); do
    if [ ! -e "$vict/f$n.txt" ]; then
      gone=$((gone + 1))
    elif [ "$(cat "$vict/f$n.txt")" != "victim $n" ]; then
      echo "changed outside: $vict/f$n.txt"
      bad=1
    fi
  done
  echo "figure: racing: $gone of $rules_racing_files files outside removed by Wine's unlink by name"
  [ "$bad" = 0 ] || { check_fail "the removal changed files outside the installation"; return 1; }
  # The real directory, under either name when the racer stopped.
  left=$(find "$dir" -name 'f[0-9][0-9][0-9][0-9].txt' -type f 2>/dev/null | wc -l)
  echo "figure: racing: $left of $rules_racing_files files stayed in the installation"
  if [ "$left" -gt 0 ] && { [ ! -f "$dir/install.log" ] ||
    ! grep -q '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tarnlink\]' "$1/system.reg"; }; then
    check_fail "files stayed, but the log or the uninstall entry went"
    return 1
  fi
}
