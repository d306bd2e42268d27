#!/usr/bin/env bash
# Extraction of LHA archives timed as whole processes, tcompress beside the
# other extractors here, in one run so that the ratios hold on a busy
# machine: the corpus as one tar file (or the files given, tarred), packed by
# jLHA with lh5, lh6 and lh7, then extracted by
#   tcompress x, lhasa x, bsdtar -x (and jLHA's own x),
# and the same tar in our own format with LH5 extracted by tcompress x, the
# best wall time of a few runs of each. Prints MB/s of expanded data, and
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

# Best wall time of $runs runs of a command, in seconds; each run extracts
# into an empty directory of its own.
best_of() {
  local best= t0 t1 t
  for _ in $(seq "$runs"); do
    rm -rf out && mkdir out
    t0=$(date +%s.%N)
    (cd out && "$@" >/dev/null 2>&1)
    t1=$(date +%s.%N)
    cmp -s out/corpus.tar corpus.tar || { echo "$* did not extract the tar" >&2; exit 1; }
    t=$(echo "$t1 - $t0" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}
rate() { echo "scale=1; $size / $1 / 1000000" | bc; }
ratio() { echo "scale=2; $2 / $1" | bc; }

"$tcompress" a -q -m lh5 own.arc corpus.tar
own=$(best_of "$tcompress" x -q ../own.arc)
printf 'expanding %s bytes (corpus.tar), best of %s runs, MB/s\n' "$size" "$runs"
printf '%-6s %10s %10s %10s %10s %10s   %-28s %s\n' method tcompress lhasa bsdtar jLHA \
  "ours(LH5)" "tcompress against lhasa/bsdtar/jLHA" "against ours"
for m in 5 6 7; do
  jlha "a2o$m" "lh$m.lzh" corpus.tar >/dev/null 2>&1
  ours=$(best_of "$tcompress" x -q "../lh$m.lzh")
  lhasa=$(best_of lhasa xq "../lh$m.lzh")
  bsd=$(best_of bsdtar -xf "../lh$m.lzh")
  java=$(best_of jlha xq "../lh$m.lzh")
  printf '%-6s %10s %10s %10s %10s %10s   %-28s %s\n' "lh$m" "$(rate "$ours")" "$(rate "$lhasa")" \
    "$(rate "$bsd")" "$(rate "$java")" "$(rate "$own")" \
    "$(ratio "$ours" "$lhasa")x / $(ratio "$ours" "$bsd")x / $(ratio "$ours" "$java")x" \
    "$(ratio "$ours" "$own")x"
done
echo "goal: tcompress at least 3x lhasa for lh5, lh6 and lh7, and not slower than our own format (1.00x or more)"
