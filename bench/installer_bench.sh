#!/usr/bin/env bash
# Our setup program beside NSIS installers of the same files, in one run so
# that the ratios hold on a busy machine: NSIS with zlib and with solid lzma
# (bench/tarnlink.nsi: the product's payload files, an uninstall entry and an
# uninstaller), each installed silently and removed silently in a fresh Wine
# prefix, the runs interleaved. Prints the sizes (ours with its program part,
# the file less its archive), the medians of each install and removal as
# whole processes, and each NSIS figure over ours (above 1.00 we are smaller
# or faster).
#
#   bench/installer_bench.sh [-n RUNS] [-b WINDOWS_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=7
build=$root/build/windows
while getopts n:b: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    b) build=$(cd "$OPTARG" && pwd) ;;
    *) exit 2 ;;
  esac
done
setup=$build/setup/SetupProg.exe
payload=$build/products/tarnlink/payload
archive=$build/products/tarnlink/product.arc
[ -f "$setup" ] || { echo "no $setup: build the windows preset first" >&2; exit 1; }
command -v makensis >/dev/null || { echo "no makensis: run ./setup.sh --deps" >&2; exit 1; }
source "$root/tests/e2e/lib.sh"

work=$(mktemp -d)
e2e_at_exit "rm -rf '$work'"
makensis -V1 -DPAYLOAD="$payload" -DOUTFILE="$work/nsis-zlib.exe" "$root/bench/tarnlink.nsi"
makensis -V1 -DLZMA -DPAYLOAD="$payload" -DOUTFILE="$work/nsis-lzma.exe" "$root/bench/tarnlink.nsi"
e2e_display

# Seconds a command takes, as a whole process.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# One install and one removal in a fresh prefix whose Wine server already
# runs, so that only the program's own work is timed: prints "INSTALL REMOVAL".
measure() {
  local kind=$1 prefix=$work/prefix install removal
  e2e_drop_prefix "$prefix"
  e2e_make_prefix "$prefix" >/dev/null
  WINEPREFIX=$prefix wineserver -p
  e2e_wine "$prefix" cmd /c exit >/dev/null 2>&1
  case $kind in
    ours)
      install=$(seconds e2e_wine "$prefix" "$setup" /S)
      removal=$(seconds e2e_wine "$prefix" 'C:\windows\untarn.exe' /S 'C:\Program Files\Tarnlink\install.log') ;;
    nsis-*)
      install=$(seconds e2e_wine "$prefix" "$work/$kind.exe" /S)
      # In place (_?=, unquoted as it must be: Wine joins the two words with a
      # blank), so that it does not copy itself away and return at once.
      removal=$(seconds e2e_wine "$prefix" 'C:\Program Files\Tarnlink\uninst.exe' /S '_?=C:\Program' 'Files\Tarnlink') ;;
  esac
  # A removal that did nothing would time nothing: the program must be gone.
  [ ! -e "$prefix/drive_c/Program Files/Tarnlink/Tarnlink.exe" ] ||
    echo "installer_bench: the removal after $kind left Tarnlink.exe behind" >&2
  e2e_drop_prefix "$prefix"
  echo "$install $removal"
}

kinds=(ours nsis-zlib nsis-lzma)
declare -A installs removals
for ((i = 0; i < runs; i++)); do
  for kind in "${kinds[@]}"; do
    read -r a b < <(measure "$kind")
    installs[$kind]+="$a "
    removals[$kind]+="$b "
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
size_of() { stat -c %s "$1"; }
ours_size=$(size_of "$setup")
ours_program=$((ours_size - $(size_of "$archive")))
ours_install=$(median <<<"${installs[ours]}")
ours_removal=$(median <<<"${removals[ours]}")
ratio() { echo "scale=2; $1 / $2" | bc; }

printf '%-22s %12s %14s %12s %12s\n' "" "file (B)" "program (B)" "install (s)" "removal (s)"
printf '%-22s %12d %14d %12.3f %12.3f\n' "SetupProg.exe" "$ours_size" "$ours_program" "$ours_install" "$ours_removal"
for kind in nsis-zlib nsis-lzma; do
  size=$(size_of "$work/$kind.exe")
  install=$(median <<<"${installs[$kind]}")
  removal=$(median <<<"${removals[$kind]}")
  printf '%-22s %12d %14s %12.3f %12.3f\n' "NSIS ${kind#nsis-}" "$size" "-" "$install" "$removal"
  printf '%-22s %12s %14s %12s %12s\n' "  NSIS / ours" "$(ratio "$size" "$ours_size")" "" \
    "$(ratio "$install" "$ours_install")" "$(ratio "$removal" "$ours_removal")"
done
echo "medians of $runs runs each, interleaved; above 1.00 ours is smaller or faster"
