#!/usr/bin/env bash
# Names outside ASCII from Linux to Windows and back: the Linux archiver packs
# a tree, the Windows one (under Wine) extracts it and packs it again, the
# Linux one extracts that; names and bytes must be the same at the end, and
# the Windows side must have made the files under their own names.
#   archiver_round_trip.sh LINUX_TCOMPRESS WINDOWS_TCOMPRESS_EXE
set -euo pipefail
linux=$1 windows=$2
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mkdir -p src/日本語/sous-dossier src/ascii
printf 'caf\xc3\xa9\n' >src/café.txt
head -c 70000 /dev/urandom >src/日本語/データ.bin
printf 'ελληνικά %.0s' $(seq 500) >src/日本語/sous-dossier/Ελληνικά.txt
printf 'plain\n' >src/ascii/plain.txt
"$linux" a -q -C src first.arc café.txt 日本語 ascii

# On Windows: extract, check the names the system sees, pack again.
win() { "$here/cmake/wine-run.sh" "$windows" "$@"; }
win x -q -C windows first.arc
for f in café.txt 日本語/データ.bin 日本語/sous-dossier/Ελληνικά.txt ascii/plain.txt; do
  cmp "src/$f" "windows/$f" || { echo "Windows extracted $f wrongly or not at all"; ls -R windows; exit 1; }
done
(cd windows && win a -q -m lh5 ../second.arc café.txt 日本語 ascii)
"$linux" l second.arc >listing.txt
# Stored with backslashes, as the format has them; listed on Linux with "/".
grep -qa '日本語\\sous-dossier\\Ελληνικά.txt' second.arc || { echo "second archive's names are not stored as UTF-8"; exit 1; }
grep -q '日本語/sous-dossier/Ελληνικά.txt' listing.txt || { echo "second archive lists:"; cat listing.txt; exit 1; }

"$linux" x -q -C back second.arc
diff -r src back
echo "archiver round trip: $(find src -type f | wc -l) files, names and bytes kept"
