#!/usr/bin/env bash
# The archiver timed as a whole process beside gzip, on the corpus's corpus.tar
# (or the files given): tcompress a -m METHOD (lzh unless -m says otherwise)
# and tcompress t against gzip -6 and gzip -d, the best of a few runs of each,
# in one run so that the ratios hold on a busy machine. Prints MB/s of
# uncompressed data.
#
#   bench/archiver_bench.sh [-n RUNS] [-m METHOD] [-b BUILD_DIR] [FILE...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
method=lzh
build=$root/build/native
while getopts n:m:b: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    m) method=$OPTARG ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- "$root/build/corpus/corpus.tar"
tcompress=$build/tools/tcompress
[ -x "$tcompress" ] || { echo "no $tcompress: build the native preset first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best wall time of $runs runs of a command, in seconds.
best_of() {
  local best=
  for _ in $(seq "$runs"); do
    local t0 t1 t
    t0=$(date +%s.%N)
    "$@" >/dev/null
    t1=$(date +%s.%N)
    t=$(echo "$t1 - $t0" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

mbps() { echo "scale=1; $1 / 1000000 / $2" | bc; }

printf '%-22s %10s %12s %12s %12s %12s %8s %8s\n' file bytes "$method a MB/s" "gzip-6 MB/s" "$method t MB/s" "gzip-d MB/s" "a/gz6" "t/gzd"
for f in "$@"; do
  name=$(basename "$f")
  size=$(stat -c %s "$f")
  cp "$f" "$work/$name"
  gzip -6 -n -c "$f" >"$work/$name.gz"
  t_a=$(best_of "$tcompress" a -q -m "$method" -C "$work" "$work/$name.arc" "$name")
  t_t=$(best_of "$tcompress" t -q "$work/$name.arc")
  t_gz=$(best_of sh -c "gzip -6 -n -c '$f' >/dev/null")
  t_gd=$(best_of sh -c "gzip -d -c '$work/$name.gz' >/dev/null")
  printf '%-22s %10d %12s %12s %12s %12s %7.0f%% %7.0f%%\n' "$name" "$size" "$(mbps "$size" "$t_a")" \
    "$(mbps "$size" "$t_gz")" "$(mbps "$size" "$t_t")" "$(mbps "$size" "$t_gd")" \
    "$(echo "100 * $t_gz / $t_a" | bc -l)" "$(echo "100 * $t_gd / $t_t" | bc -l)"
  rm -f "$work/$name.arc"
done
