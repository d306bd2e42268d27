#!/usr/bin/env bash
# The archiver timed as a whole process beside gzip and pigz, in one run so
# that the ratios hold on a busy machine: the corpus's files as one directory,
#   a -m METHOD with all cores (-j default) and with -j 1,
#   gzip -6 of the same files one after the other, and pigz -6 (parallel gzip),
#   x and t with all cores and with -j 1, against gzip -d of the files one
#   after the other,
#   a -m METHOD --fast with all cores, of the directory and of one tar of
#   the same files (a large file, whose LH5 stream is made in pieces at
#   once), each against pigz -6 of that tar (goal: at least its speed),
# the best wall time of a few runs of each. Prints MB/s of uncompressed data,
# the sizes, and each tcompress time against its reference (above 100% is faster).
#
#   bench/archiver_bench.sh [-n RUNS] [-m METHOD] [-b BUILD_DIR] [FILE_OR_DIR...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
method=lh5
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
[ $# -gt 0 ] || set -- "${TARN_CORPUS_DIR:-$root/build/corpus/files}"
tcompress=$build/tools/tcompress
[ -x "$tcompress" ] || { echo "no $tcompress: build the native preset first" >&2; exit 1; }
tcompress=$(cd "$(dirname "$tcompress")" && pwd)/tcompress  # the runs are made in a work directory
for tool in gzip pigz bc; do
  command -v $tool >/dev/null || { echo "no $tool: run ./setup.sh --deps" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
for f in "$@"; do
  if [ -d "$f" ]; then cp "$f"/* "$work/files/"; else cp "$f" "$work/files/"; fi
done
cd "$work"
files=(files/*)
size=$(cat "${files[@]}" | wc -c)

# Best wall time of $runs runs of a command, in seconds.
best_of() {
  local best= t0 t1 t
  for _ in $(seq "$runs"); do
    t0=$(date +%s.%N)
    "$@" >/dev/null
    t1=$(date +%s.%N)
    t=$(echo "$t1 - $t0" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}
each() {  # each COMMAND...: the command on every file, one after the other
  local f
  for f in "${files[@]}"; do "$@" "$f"; done
}
gzip6() { gzip -6 -n -f -c "$1" >"$1.gz6"; }
pigz6() { pigz -6 -n -f -c "$1" >"$1.pgz"; }
gunzip_each() { gzip -d -c "$1.gz6" >/dev/null; }
extract() { rm -rf out && "$tcompress" x -q "$@" -C out files.arc; }

t_a=$(best_of "$tcompress" a -q -m "$method" files.arc files)
cp files.arc files-all-cores.arc && rm files.arc
t_a1=$(best_of "$tcompress" a -q -m "$method" -j 1 files.arc files)
cmp -s files.arc files-all-cores.arc || echo "warning: -j 1 and all cores made different archives" >&2
t_gz=$(best_of each gzip6)
t_pigz=$(best_of each pigz6)
t_x=$(best_of extract)
t_x1=$(best_of extract -j 1)
t_t=$(best_of "$tcompress" t -q files.arc)
t_t1=$(best_of "$tcompress" t -q -j 1 files.arc)
t_gd=$(best_of each gunzip_each)

# --fast with all cores, of the directory's files (not the streams the rows
# before left beside them) and of one large file.
tar cf files.tar "${files[@]}"
t_af=$(best_of "$tcompress" a -q -m "$method" --fast fast.arc "${files[@]}")
fast_size=$(stat -c %s fast.arc)
rm fast.arc
t_af1=$(best_of "$tcompress" a -q -m "$method" --fast -j 1 fast.arc "${files[@]}")
t_aft=$(best_of "$tcompress" a -q -m "$method" --fast tar.arc files.tar)
cp tar.arc tar-all-cores.arc && rm tar.arc
t_aft1=$(best_of "$tcompress" a -q -m "$method" --fast -j 1 tar.arc files.tar)
cmp -s tar.arc tar-all-cores.arc || echo "warning: --fast -j 1 and all cores made different archives" >&2
tar_fast_size=$(stat -c %s tar.arc)
t_pigz_tar=$(best_of pigz -6 -n -f -c files.tar)
pigz_tar_size=$(pigz -6 -n -c files.tar | wc -c)

mbps() { echo "scale=1; $size / 1000000 / $1" | bc; }
pct() { echo "scale=0; 100 * $1 / $2" | bc; }
stored=$(stat -c %s files.arc)
gz_size=$(cat files/*.gz6 | wc -c)
pigz_size=$(cat files/*.pgz | wc -c)
echo "${#files[@]} files, $size bytes; $(nproc) cores; best of $runs runs"
printf '%-30s %9s %8s  %s\n' what MB/s seconds "size (of the input)"
row() { printf '%-30s %9s %8.3f  %s\n' "$1" "$(mbps "$2")" "$2" "${3:-}"; }
row "tcompress a -m $method" "$t_a" "$stored ($(pct "$stored" "$size")%)"
row "tcompress a -m $method -j 1" "$t_a1"
row "gzip -6, file by file" "$t_gz" "$gz_size ($(pct "$gz_size" "$size")%)"
row "pigz -6, file by file" "$t_pigz" "$pigz_size ($(pct "$pigz_size" "$size")%)"
row "tcompress x" "$t_x"
row "tcompress x -j 1" "$t_x1"
row "tcompress t" "$t_t"
row "tcompress t -j 1" "$t_t1"
row "gzip -d, file by file" "$t_gd"
row "tcompress a -m $method --fast" "$t_af" "$fast_size ($(pct "$fast_size" "$size")%)"
row "  the same, -j 1" "$t_af1"
row "  of the tar, one file" "$t_aft" "$tar_fast_size ($(pct "$tar_fast_size" "$size")%)"
row "  of the tar, -j 1" "$t_aft1"
row "pigz -6 of the tar" "$t_pigz_tar" "$pigz_tar_size ($(pct "$pigz_tar_size" "$size")%)"
echo
echo "a, all cores:  $(pct "$t_pigz" "$t_a")% of pigz -6's speed, $(pct "$t_gz" "$t_a")% of gzip -6's, $(pct "$t_a1" "$t_a")% of -j 1's"
echo "x, all cores:  $(pct "$t_gd" "$t_x")% of gzip -d's speed, $(pct "$t_x1" "$t_x")% of -j 1's"
echo "t, all cores:  $(pct "$t_gd" "$t_t")% of gzip -d's speed, $(pct "$t_t1" "$t_t")% of -j 1's"
echo "a --fast, all cores, directory:   $(pct "$t_pigz_tar" "$t_af")% of pigz -6's speed on the tar (goal >= 100%), $(pct "$t_af1" "$t_af")% of -j 1's"
echo "a --fast, all cores, one file:    $(pct "$t_pigz_tar" "$t_aft")% of pigz -6's speed on the tar (goal >= 100%), $(pct "$t_aft1" "$t_aft")% of -j 1's"
