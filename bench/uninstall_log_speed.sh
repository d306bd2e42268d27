#!/usr/bin/env bash
# How long the product's uninstaller takes over a large install log, under
# Wine: an installation whose log lists 10,000 files, of which 12
# exist (the rest missing files in one directory, or files in directories
# that are missing), removed with untarn.exe /S. Prints one figure a case.
#   bench/uninstall_log_speed.sh [BUILD_DIR]   (default build/windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
untarn=$build/products/tarnlink/untarn.exe
[ -f "$untarn" ] || { echo "no $untarn: build the windows preset first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tarn-uninstall-speed.XXXXXX")
prefix=$work/prefix
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$root/cmake/wine-prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all HOME=$prefix.home
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
dest='C:\Program Files\Tarnlink'
unix_dest="$prefix/drive_c/Program Files/Tarnlink"

# One case: NAME and a line maker (gets the line's number, prints its path
# below the destination).
run_case() {
  local name=$1 maker=$2 i
  rm -rf "$unix_dest"
  # Under a name of its own, so that it does not schedule its removal.
  cp "$untarn" "$prefix/drive_c/windows/untarn-speed.exe"
  mkdir -p "$unix_dest/data"
  for i in $(seq 12); do echo "file $i" >"$unix_dest/data/present$i.txt"; done
  {
    printf '*** Install started: 1/2/2020\r\nAppName: Tarnlink\r\n'
    for i in $(seq 12); do printf 'Copy: %s\\data\\present%d.txt\r\n' "$dest" "$i"; done
    seq 9985 | "$maker" | sed "s/^/Copy: $(printf '%s' "$dest" | sed 's/\\/\\\\/g')\\\\/; s/\$/\r/"
    printf '*** Install Completed: 1/2/2020\r\n'
  } >"$unix_dest/install.log"
  wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink' /v InstallLocation \
    /d "$dest" /f >/dev/null 2>&1
  wineserver -w
  local start end status=0
  start=$(date +%s.%N)
  wine 'C:\windows\untarn-speed.exe' /S "$dest\\install.log" || status=$?
  end=$(date +%s.%N)
  printf '%-28s %8.2f s  exit %d  (%s)\n' "$name" "$(echo "$end - $start" | bc)" "$status" \
    "$([ -e "$unix_dest" ] && echo "destination kept" || echo "destination removed")"
}
missing_files() { sed 's/.*/data\\missing&.txt/'; }
missing_dirs() { sed 's/.*/dir&\\sub\\file.txt/'; }
wine cmd /c exit >/dev/null 2>&1  # the first start of a prefix is slower
# The reference: the uninstaller started with no log, which ends at once.
cp "$untarn" "$prefix/drive_c/windows/untarn-speed.exe"
start=$(date +%s.%N)
wine 'C:\windows\untarn-speed.exe' /S || true
printf '%-28s %8.2f s  (the start of a Wine process)\n' "no log named" "$(echo "$(date +%s.%N) - $start" | bc)"
for case in ${TARN_SPEED_CASES:-files directories}; do
  case $case in
    files) run_case "9,985 missing files" missing_files ;;
    directories) run_case "9,985 missing directories" missing_dirs ;;
  esac
done
