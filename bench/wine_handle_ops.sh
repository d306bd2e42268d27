#!/usr/bin/env bash
# Shows what Wine does with operations relative to a held directory when the
# directory is exchanged for a link from outside Wine (see
# bench/wine_handle_probe.cpp): prints the probe's account, then which files
# are where afterwards. A measurement, not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarn-wine-probe.XXXXXX")
prefix=$work/prefix
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
x86_64-w64-mingw32-g++-posix -O1 -static -o "$work/probe.exe" "$root/bench/wine_handle_probe.cpp" -lntdll
cc -O2 -o "$work/swap_racer" "$root/tests/e2e/swap_racer.c"
"$root/cmake/wine-prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all HOME=$prefix.home
probe=$prefix/drive_c/probe
mkdir -p "$probe/sub" "$probe/vict"
for f in a b; do echo "held $f" >"$probe/sub/$f"; done
for f in a b d.txt; do echo "outside $f" >"$probe/vict/$f"; done
ln -s vict "$probe/link"
cp "$work/probe.exe" "$probe/"
wine 'C:\probe\probe.exe' &
while [ ! -e "$probe/ready" ]; do sleep 0.05; done
rm "$probe/ready"
"$work/swap_racer" "$probe/sub" "$probe/link" "$work/stop" 1 >/dev/null
touch "$probe/swapped"
wait
echo "-- afterwards: the held directory (now at C:\\probe\\link)"
for f in "$probe/link"/*; do echo "  $(basename "$f"): $(cat "$f")"; done
echo "-- the link's target C:\\probe\\vict"
for f in "$probe/vict"/*; do echo "  $(basename "$f"): $(cat "$f")"; done
