#!/usr/bin/env bash
# Extraction of LHA archives timed as whole processes, tcompress beside the
# other extractors here, in one run so that the ratios hold on a busy
# machine: the corpus as one tar file (or the files given, tarred), packed by
# jLHA with lh5, lh6 and lh7, then extracted by
#   tcompress x, lhasa x, bsdtar -x (and jLHA's own x),
# and the same tar in our own format with LH5 extracted by tcompress x (its
# runs taken in turn with those of each row's tcompress x, so that each
# row's ratio to it holds under a load that changes), and our own format's
# LH5 stream behind an LHA header (the containers alone compared), the best
# wall time of a few runs of each. Prints MB/s of expanded data, and
# tcompress's rate against each other's (above 1.00 it is faster).
#
#   bench/lha_extract_bench.sh [-n RUNS] [-b BUILD_DIR] [FILE_OR_DIR...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
build=$root/build/native
while getopts n:b: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- "${TARN_CORPUS_DIR:-$root/build/corpus/files}"
tcompress=$(cd "$build/tools" 2>/dev/null && pwd)/tcompress
[ -x "$tcompress" ] || { echo "no $tcompress: build the native preset first" >&2; exit 1; }
for tool in jlha lhasa bsdtar bc tar; do
  command -v $tool >/dev/null || { echo "no $tool: run ./setup.sh --deps" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
for f in "$@"; do
  if [ -d "$f" ]; then cp "$f"/* "$work/files/"; else cp "$f" "$work/files/"; fi
done
cd "$work"
tar -cf corpus.tar -C files . && rm -rf files
size=$(stat -c %s corpus.tar)

# The wall time of one run of a command, in seconds, extracting into an
# empty directory of its own.
time_once() {
  local t0 t1
  rm -rf out && mkdir out
  t0=$(date +%s.%N)
  (cd out && "$@" >/dev/null 2>&1)
  t1=$(date +%s.%N)
  cmp -s out/corpus.tar corpus.tar || { echo "$* did not extract the tar" >&2; exit 1; }
  echo "$t1 - $t0" | bc
}
shorter() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
# Best wall time of $runs runs of a command.
best_of() {
  local best='' t
  for _ in $(seq "$runs"); do
    t=$(time_once "$@") || exit 1
    best=$(shorter "$best" "$t")
  done
  echo "$best"
}
# Best wall times of tcompress x of an archive and of our own format's
# own.arc, their runs taken in turn, so that the ratio of the two compares
# runs under the same load of the machine.
best_against_own() {
  local best='' own_best='' t
  for _ in $(seq "$runs"); do
    t=$(time_once "$tcompress" x -q "../$1") || exit 1
    best=$(shorter "$best" "$t")
    t=$(time_once "$tcompress" x -q ../own.arc) || exit 1
    own_best=$(shorter "$own_best" "$t")
  done
  echo "$best $own_best"
}
rate() { echo "scale=1; $size / $1 / 1000000" | bc; }
ratio() { echo "scale=2; $2 / $1" | bc; }

"$tcompress" a -q -m lh5 own.arc corpus.tar
printf 'expanding %s bytes (corpus.tar), best of %s runs, MB/s\n' "$size" "$runs"
printf '%-6s %10s %10s %10s %10s %10s   %-28s %s\n' method tcompress lhasa bsdtar jLHA \
  "ours(LH5)" "tcompress against lhasa/bsdtar/jLHA" "against ours"
for m in 5 6 7; do
  jlha "a2o$m" "lh$m.lzh" corpus.tar >/dev/null 2>&1
  pair=$(best_against_own "lh$m.lzh") && read -r ours own <<<"$pair"
  lhasa=$(best_of lhasa xq "../lh$m.lzh")
  bsd=$(best_of bsdtar -xf "../lh$m.lzh")
  java=$(best_of jlha xq "../lh$m.lzh")
  printf '%-6s %10s %10s %10s %10s %10s   %-28s %s\n' "lh$m" "$(rate "$ours")" "$(rate "$lhasa")" \
    "$(rate "$bsd")" "$(rate "$java")" "$(rate "$own")" \
    "$(ratio "$ours" "$lhasa")x / $(ratio "$ours" "$bsd")x / $(ratio "$ours" "$java")x" \
    "$(ratio "$ours" "$own")x"
done
# The same LH5 stream in both containers: our own archive's, put behind a
# level 2 header (with the CRC that jLHA's stored copy of the tar carries),
# so that what differs is the container alone (its CRC-16 against our sum).
jlha a2z stored.lzh corpus.tar >/dev/null 2>&1
python3 - <<'PY'
import struct
stored = open('stored.lzh', 'rb').read()
crc, = struct.unpack_from('<H', stored, 21)
size, = struct.unpack_from('<I', stored, 11)
own = open('own.arc', 'rb').read()
name_len, = struct.unpack_from('<h', own, 21)
stream_size, = struct.unpack_from('<i', own, 21 + 12)
stream = own[21 + 25 + name_len:21 + 25 + name_len + stream_size]
# Extended headers: the header's CRC (set below), the name; each followed
# by the next one's size, the first one's size at the base header's end.
ext = [b'\0\0\0', b'\x01corpus.tar']
tail = struct.pack('<H', len(ext[0]) + 2) + b''.join(
    e + struct.pack('<H', len(ext[i + 1]) + 2 if i + 1 < len(ext) else 0)
    for i, e in enumerate(ext))
head = bytearray(struct.pack('<H', 24 + len(tail)) + b'-lh5-' +
                 struct.pack('<IIIBBHB', len(stream), size, 0, 0x20, 2, crc, ord('U')) + tail)
c = 0
for b in head:
    c ^= b
    for _ in range(8):
        c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
struct.pack_into('<H', head, 27, c)
open('same-stream.lzh', 'wb').write(bytes(head) + stream + b'\0')
PY
pair=$(best_against_own same-stream.lzh) && read -r same own <<<"$pair"
printf '%-6s %10s %54s   %s\n' "lh5*" "$(rate "$same")" "(* our own LH5 stream behind an LHA header)" \
  "$(ratio "$same" "$own")x"
echo "goal: tcompress at least 3x lhasa for lh5, lh6 and lh7, and not slower than our own format (1.00x or more)"
