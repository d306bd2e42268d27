#!/usr/bin/env bash
# The archiver as a user meets it, from outside: commands and options, exit
# statuses and messages, and that nothing is lost on a mistake or an
# interrupt. Runs the Linux tcompress, or with --windows tcompress.exe under
# Wine (cmake/wine-run.sh, the caller's WINEPREFIX), where the rows take
# their Windows form: '\' in names, device names and trailing dots refused,
# console control events. Rows about symbolic links run on Linux only: Wine
# shows a Unix link as the file it points to and makes no Windows links.
#   archiver_cli_test.sh [--windows] TCOMPRESS
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
windows=0
if [ "${1:-}" = --windows ]; then windows=1; shift; fi
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tc() { if [ $windows = 1 ]; then "$root/cmake/wine-run.sh" "$bin" "$@"; else "$bin" "$@"; fi; }
sep=/
[ $windows = 1 ] && sep='\'

tmp=$(mktemp -d)
small_disk=
cleanup() {
  cd /
  [ -n "$small_disk" ] && umount "$small_disk" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
cd "$tmp" || exit 1
fail=0
failed() { echo "FAIL: $*"; fail=1; }

# run ARGS...: the archiver's status, stdout and stderr in $status $out $err.
run() {
  tc "$@" >"$tmp/.out" 2>"$tmp/.err"
  status=$?
  # Without the CR of Windows' line ends.
  out=$(tr -d '\r' <"$tmp/.out")
  err=$(tr -d '\r' <"$tmp/.err")
}
# expect STATUS STDERR STDOUT ARGS...: STDERR and STDOUT are '-' for anything,
# '=TEXT' for exactly TEXT (and '=' for nothing), or a text to be found; '%'
# in them stands for the system's separator.
expect() {
  local want=$1 want_err=${2//%/$sep} want_out=${3//%/$sep}
  shift 3
  run "$@"
  local what="tcompress $* -> status $status, stdout: [$out], stderr: [$err]"
  [ "$status" = "$want" ] || { failed "$what (wanted status $want)"; return; }
  matches "$err" "$want_err" || failed "$what (wanted stderr '$want_err')"
  matches "$out" "$want_out" || failed "$what (wanted stdout '$want_out')"
}
trim() { sed 's/^ *//;s/ *$//' <<<"$1"; }
matches() {
  case $2 in
    -) return 0 ;;
    =*) [ "$1" = "${2#=}" ] ;;
    *) [[ "$1" == *"$2"* ]] ;;
  esac
}
# No temporary file of the archiver is left anywhere below the work directory.
no_temp_files() {
  local left
  left=$(find "$tmp" -name 'tc*.tmp')
  [ -z "$left" ] || failed "$1: temporary files left: $left"
}

# Little-endian fields and hand-made archives: mkarc OUT ID TOTAL, then per
# member "NAME SIZE METHOD CHECKSUM DATAFILE" with NAME in printf's %b form.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
mkarc() {
  local out=$1 id=$2 total=$3 name size method sum data
  shift 3
  { printf 'SPIS\x1a%s' "$id"; printf '%b' "$(le32 "$total")\\x01$(le32 0)$(le32 0)"; } >"$out"
  while [ $# -gt 0 ]; do
    name=$1 size=$2 method=$3 sum=$4 data=$5
    shift 5
    local name_length
    name_length=$(printf '%b' "$name" | wc -c)
    printf '%b' "$(le16 "$name_length")$(le32 $((0x24D36670)))$(le16 32)$(le32 "$size")$(le32 "$(stat -c %s "$data")")" >>"$out"
    printf '%b' "\\x$(printf %02x "$method")$(le32 "$sum")$(le32 0)" >>"$out"
    printf '%b' "$name" >>"$out"
    cat "$data" >>"$out"
  done
}
# The archiver's temporary file in DIR, once it appears.
wait_for_temp() {
  local i
  for i in $(seq 3000); do
    compgen -G "$1/tc*.tmp" >/dev/null && return 0
    sleep 0.01
  done
  return 1
}
# interrupt_during NAME CHECK-DIR ARGS...: the archiver started in the
# background, interrupted (SIGINT, which Wine passes on as the console's
# Ctrl-C) once its temporary file is there: status 130 and no temporary file.
interrupt_during() {
  local name=$1 dir=$2 pid
  shift 2
  # In a job of its own: a script's background commands ignore SIGINT otherwise.
  set -m
  tc "$@" >/dev/null 2>"$tmp/.err" &
  pid=$!
  set +m
  wait_for_temp "$dir" || failed "$name: no temporary file appeared"
  kill -INT -- -$pid
  wait $pid
  status=$?
  [ $status = 130 ] || failed "$name: status $status after SIGINT, wanted 130 ($(cat "$tmp/.err"))"
  no_temp_files "$name"
}

mkdir -p tree/sub && echo hello >tree/sub/a.txt && head -c 5000 /dev/zero >tree/z.bin
printf 'dash\n' >./-dash.txt
tc a -q ok.arc tree || failed "a of a small tree"
tc a -q dash.arc -- -dash.txt || failed "a of a name that begins with a dash"
printf 'SPIT\x1aLZH\0\0\0\0\x01\0\0\0\0\0\0\0\0' >bad-signature.arc
printf 'SPIS\x1aLZH\0\0\0\0\x00\0\0\0\0\0\0\0\0' >bad-type.arc
printf 'SPIS\x1alzh\0\0\0\0\x01\0\0\0\0\0\0\0\0' >bad-id.arc
printf 'SPIS\x1aNON\x05\0\0\0\x01\0\0\0\0\0\0\0\0' >truncated.arc
: >empty.arc
head -c 20 ok.arc >short.arc

# Commands and options: status, stderr, stdout, arguments.
while IFS='|' read -r want want_err want_out args; do
  [ -z "$want" ] && continue
  eval "set -- $args"
  expect "$(trim "$want")" "$(trim "$want_err")" "$(trim "$want_out")" "$@"
done <<'ROWS'
0 | =                                      | Usage: tcompress               | --help
0 | =                                      | Usage: tcompress               | l -h
0 | =                                      | tcompress 2.                   | --version
2 | no command given                       | =                              |
2 | unknown command 'q'                    | =                              | q ok.arc
2 | unknown option '-z'                    | =                              | l -z ok.arc
2 | unknown option '--zap'                 | =                              | --zap l ok.arc
2 | ambiguous option '--f' (--force, --fast, --format) | = | l --f ok.arc
0 | =                                      | Usage: tcompress               | --he l ok.arc
0 | =                                      | 2 files, 5006 bytes expanded from | l ok.arc --verb
0 | =                                      | ok.arc: 2 files OK             | t --jo 2 ok.arc
2 | unknown method 'zip'                   | =                              | a -m zip x.arc tree
2 | option -m needs a value                | =                              | a x.arc tree -m
2 | -f and -k exclude each other           | =                              | x -fk ok.arc
2 | -j needs a number of jobs              | =                              | t -j 0 ok.arc
2 | 'a' needs at least one path            | =                              | a x.arc
2 | 'l' needs an archive                   | =                              | l
0 | =                                      | tree%sub%a.txt                 | l ok.arc
0 | =                                      | tree%sub%a.txt                 | -q l ok.arc
0 | =                                      | Ratio                          | l -v ok.arc
0 | =                                      | 2 files, 5006 bytes expanded from | l ok.arc --verbose
0 | =                                      | 1 file, 5 bytes expanded from  | l -v dash.arc
0 | =                                      | dash.arc: 1 file OK            | t dash.arc
0 | =                                      | tree%z.bin                     | l ok.arc '*.BIN'
0 | =                                      | tree%sub%a.txt                 | l ok.arc tree/sub
1 | nomatch: not found in archive          | tree%z.bin                     | l ok.arc nomatch tree/z.bin
0 | =                                      | =hello                         | p ok.arc tree/sub/a.txt
0 | =                                      | =hello                         | p -j1 ok.arc '*/a.[st]xt'
0 | =                                      | -dash.txt                      | l -- dash.arc -dash.txt
0 | =                                      | -dash.txt                      | -- l dash.arc
0 | =                                      | testing: tree%z.bin OK         | t ok.arc
0 | =                                      | ok.arc: 2 files OK             | t --jobs=2 ok.arc
0 | =                                      | =                              | t -q ok.arc
0 | =                                      | =                              | t ok.arc --quiet
1 | bad-signature.arc: Can't recognize compressed file header | = | t bad-signature.arc
1 | Archive type must be caMulti           | =                              | l bad-type.arc
1 | Unrecognized compression method: "lzh" in header | =           | x bad-id.arc -C out-bad
1 | truncated.arc: Archive is truncated -- files are missing | =  | t truncated.arc
1 | empty.arc: not an archive (0 bytes     | =                              | t empty.arc
1 | short.arc: not an archive (20 bytes    | =                              | l short.arc
1 | none.arc: cannot open                  | =                              | l none.arc
ROWS
[ ! -e out-bad ] || failed "a failed extraction made its directory"

# --fast: a stream of the same method that is not the exact one, which the
# expanders read back.
mkdir fast && seq 1 20000 >fast/numbers.txt && yes 'the quick brown fox' | head -c 30000 >fast/fox.txt
for m in lzh lh5; do
  tc a -q -m $m fast-exact-$m.arc fast && tc a -q -m $m --fast fast-$m.arc fast || failed "a -m $m --fast"
  cmp -s fast-exact-$m.arc fast-$m.arc && failed "a -m $m --fast wrote the exact stream"
  expect 0 = "${m^^}" l fast-$m.arc
  expect 0 = "fast-$m.arc: 2 files OK" t fast-$m.arc
  run p fast-$m.arc fast/numbers.txt
  [ "$out" = "$(seq 1 20000)" ] || failed "p of a --fast -m $m member differs"
done
expect 2 "option --fast takes no value" = a --fast=yes x.arc fast

# x into a directory, then again: nothing is overwritten without -f, -k
# skips without a word, -f replaces.
expect 0 = "extracting: x1%tree%sub%a.txt" x ok.arc -C x1
cmp -s tree/z.bin x1/tree/z.bin || failed "x: z.bin differs"
echo mine >x1/tree/sub/a.txt
expect 1 "x1%tree%sub%a.txt: exists; not replaced (-f replaces, -k skips)" - x ok.arc -C x1
[ "$(cat x1/tree/sub/a.txt)" = mine ] || failed "x without -f replaced a file"
rm x1/tree/z.bin
expect 0 = "=extracting: x1%tree%z.bin" x -C x1 ok.arc -k tree/z.bin tree/sub
[ "$(cat x1/tree/sub/a.txt)" = mine ] || failed "x -k replaced a file"
expect 0 = - x -f -C x1 ok.arc
[ "$(cat x1/tree/sub/a.txt)" = hello ] || failed "x -f did not replace a file"
no_temp_files "x"

# a on an existing archive adds, replaces members of the same name and keeps
# the others, kept ones first.
mkdir add && echo one >add/f1 && echo two >add/f2
tc a -q -C add acc.arc f1 || failed "a f1"
tc a -q -C add acc.arc f2 || failed "a f2"
echo ONE >add/f1
cp acc.arc acc-before.arc
expect 1 "missing: " = a -C add acc.arc missing
cmp -s acc.arc acc-before.arc || failed "a of a missing file changed the archive"
tc a -q -C add acc.arc f1 || failed "a f1 again"
run l acc.arc
[ "$(echo "$out" | awk 'NR > 1 { print $7 }' | tr '\n' ' ')" = "f2 f1 " ] || failed "a replaces and keeps: $out"
expect 0 = =ONE p acc.arc f1
no_temp_files "a"

# The archive's own path: a device, a symbolic link, a directory are refused
# and left as they are.
if [ $windows = 1 ]; then
  expect 1 "NUL: names a device" = a NUL tree
  expect 1 "COM1.arc: names a device" = a COM1.arc tree
else
  expect 1 "/dev/null: is not a regular file" = a /dev/null tree
  [ -c /dev/null ] || failed "/dev/null is no longer a device"
  echo precious >precious && ln -s precious link.arc
  expect 1 "link.arc: is a symbolic link" = a link.arc tree
  [ -L link.arc ] && [ "$(cat precious)" = precious ] || failed "a replaced a symbolic link or its target"
fi
expect 1 "tree: is a directory" = a tree tree/z.bin

# A file larger than the format holds is refused by name before anything is written.
truncate -s 3G huge.bin
expect 1 "huge.bin: too large for an archive" = a huge.arc huge.bin tree
[ ! -e huge.arc ] || failed "a of a 3 GB file wrote an archive"
rm -f huge.bin
no_temp_files "a of a 3 GB file"

# A member that fails its checksum is removed and named; the others are done.
printf 'abc' >abc
mkarc damaged.arc RLE 6 'sub\\bad.txt' 3 1 999 abc 'good.txt' 3 1 294 abc
expect 1 "sub%bad.txt: Bad checksum during expansion -- data may be invalid" - x damaged.arc -C x2
[ ! -e x2/sub/bad.txt ] || failed "a member that failed its checksum was left"
[ "$(cat x2/good.txt)" = abc ] || failed "the sound member of a damaged archive was not extracted"
no_temp_files "x of a damaged archive"

# Header totals that disagree with the records, in l, t and x alike.
mkarc total-small.arc NON 1 'a' 3 0 294 abc 'b' 3 0 294 abc 'c' 3 0 294 abc
mkarc total-zero.arc NON 0 'a' 3 0 294 abc 'b' 3 0 294 abc 'c' 3 0 294 abc
mkarc total-negative.arc NON -5 'a' 3 0 294 abc 'b' 3 0 294 abc 'c' 3 0 294 abc
mkarc total-large.arc NON 12 'a' 3 0 294 abc 'b' 3 0 294 abc 'c' 3 0 294 abc
for a in total-small total-zero total-negative; do
  for cmd in l t x; do
    expect 1 "$a.arc: not an archive as its header describes" = "$cmd" "$a.arc" -C "out-$a"
  done
  [ ! -e "out-$a" ] || failed "x of $a.arc wrote files"
done
expect 1 "total-large.arc: Archive is truncated -- files are missing" = x total-large.arc -C out-large
[ ! -e out-large ] || failed "x of a truncated archive wrote files"

# A 55-byte archive whose one member claims 2 GB: an error within a second,
# nothing written, for both LZ methods. Its six bytes of stored data are all
# there, so the stream that needs more is damaged: the bad checksum. Cut
# inside those six bytes, the archive is truncated.
head -c 6 /dev/zero >six-zeros
for id in LZH LH5; do
  method=2
  [ $id = LH5 ] && method=4
  mkarc "claim-$id.arc" $id 2147483647 'big' 2147483647 $method 0 six-zeros
  [ "$(stat -c %s "claim-$id.arc")" = 55 ] || failed "claim-$id.arc is not 55 bytes"
  start=$(date +%s%N)
  expect 1 "big: Bad checksum during expansion -- data may be invalid" = t "claim-$id.arc"
  expect 1 "big: Bad checksum during expansion -- data may be invalid" = x "claim-$id.arc" -C "out-$id"
  [ $(($(date +%s%N) - start)) -lt 5000000000 ] || failed "claim-$id.arc took more than a few seconds"
  [ -z "$(ls -A "out-$id")" ] || failed "x of claim-$id.arc left files"
  head -c 52 "claim-$id.arc" >"cut-$id.arc"
  for cmd in t x; do
    expect 1 "cut-$id.arc: Archive is truncated -- files are missing" = $cmd "cut-$id.arc" -C "out-$id"
  done
  [ -z "$(ls -A "out-$id")" ] || failed "x of cut-$id.arc left files"
done
no_temp_files "claims"

# A flipped byte in a member's stored data, compressed (it throws the decoder
# off its codes) or stored as it is: the bad checksum, naming the member, and
# x leaves no file.
for m in lzh non; do
  tc a -q -m $m flipped.arc fast/numbers.txt || failed "a -m $m of flipped.arc"
  at=$((21 + 25 + 16 + 1000))
  byte=$(od -An -tu1 -j $at -N1 flipped.arc | tr -d ' ')
  printf "\\x$(printf %02x $((byte ^ 16)))" | dd of=flipped.arc bs=1 seek=$at conv=notrunc 2>/dev/null
  expect 1 "fast%numbers.txt: Bad checksum during expansion -- data may be invalid" = t flipped.arc
  expect 1 "fast%numbers.txt: Bad checksum during expansion -- data may be invalid" - x flipped.arc -C out-flipped
  [ ! -e out-flipped/fast/numbers.txt ] || failed "x -m $m of a flipped byte left the member"
  rm flipped.arc
done
no_temp_files "x of a flipped byte"

# Names: a NUL byte is refused everywhere; device names and names the system
# would change on Windows; control characters are shown escaped.
for name in 'COM1' 'lpt9.txt' 'aux' 'dir\\con.c' 'dot.' 'blank ' 'dir\\a:b' 'a|b'; do
  mkarc names.arc NON 3 "$name" 3 0 294 abc
  if [ $windows = 1 ]; then
    run x names.arc -C out-names
    [ "$status" = 1 ] && [[ $err == *"reserved device name"* || $err == *"would be changed by the system"* ||
      $err == *"refused by the system"* ]] || failed "x of '$name' on Windows: status $status, $err"
    [ -z "$(find out-names -type f 2>/dev/null)" ] || failed "x of '$name' on Windows wrote a file"
  else
    expect 0 = - x -f names.arc -C out-names
  fi
done
mkarc with-nul.arc NON 3 'a\x00b' 3 0 294 abc  # (nul.arc would name the device on Windows)
expect 1 'a\x00b: member name holds a NUL byte' = x with-nul.arc -C out-nul
[ -z "$(ls -A out-nul 2>/dev/null)" ] || failed "x of a name with a NUL byte wrote a file"
mkarc escape.arc NON 6 'red\x1b[31m' 3 0 294 abc 'new\nline' 3 0 294 abc
expect 0 = 'red\x1B[31m' l escape.arc
[[ $out != *$'\x1b'* ]] || failed "l printed an escape character"
expect 0 = 'new\x0Aline' l escape.arc

# A name 16,000 directories deep: a message, no crash.
deep=$(printf 'd\\\\%.0s' $(seq 16000))f
mkarc deep.arc NON 3 "$deep" 3 0 294 abc
run x deep.arc -C out-deep
[ "$status" = 1 ] && [ -n "$err" ] || failed "x of a name 16,000 directories deep: status $status, $err"
no_temp_files "x of a deep name"

# A full disk: the file and the cause are named, nothing partial is left.
mkdir small
if mount -t tmpfs -o size=64k tmpfs small; then
  small_disk=$tmp/small
  head -c 300000 /dev/urandom >noise
  tc a -q noise.arc noise
  expect 1 "small%noise: cannot write: " = x noise.arc -C small
  [ $windows = 1 ] || [[ $err == *"No space left on device"* ]] || failed "disk full, but: $err"
  [ -z "$(ls -A small)" ] || failed "a full disk kept a partial file: $(ls -A small)"
else
  failed "no small tmpfs for the disk-full rows (they need root)"
fi

# Links, on Linux: a symbolic link is stored under its own path, a dangling
# one and a loop are named and skipped; x never writes through a link.
if [ $windows = 0 ]; then
  mkdir -p links/tree/real && echo data >links/tree/real/file.txt
  ln -s real/file.txt links/tree/link.txt
  ln -s nowhere links/tree/dangling
  ln -s .. links/tree/real/up
  expect 1 "dangling: dangling symbolic link (to nowhere), skipped" "adding: tree/link.txt" a links.arc -C links tree
  [[ $err == *"tree/real/up: symbolic link loop"* ]] || failed "a: a loop of directories was not named: $err"
  expect 0 = "tree/real/file.txt" l links.arc tree/link.txt tree/real/file.txt
  mkdir -p plant/outside plant/target && echo victim >plant/outside/victim.txt
  ln -s ../outside/victim.txt plant/target/link.txt
  ln -s ../outside plant/target/d
  echo new >new.txt
  mkarc planted.arc NON 6 'link.txt' 3 0 294 abc 'd\\new.txt' 3 0 294 abc
  expect 1 "d/new.txt: Cannot extract through symlink plant/target/d" - x planted.arc -C plant/target
  [[ $err == *"plant/target/link.txt: exists"* ]] || failed "x over a planted link without -f: $err"
  expect 1 "Cannot extract through symlink" - x -f planted.arc -C plant/target
  [ "$(cat plant/outside/victim.txt)" = victim ] || failed "x wrote through a planted link"
  [ ! -e plant/outside/new.txt ] || failed "x wrote through a planted directory link"
  [ -f plant/target/link.txt ] && [ ! -L plant/target/link.txt ] || failed "x -f did not replace the link itself"
fi

# -j 8 and -j 1 make the same bytes, on the corpus.
corpus=${TARN_CORPUS_DIR:-$root/build/corpus/files}
if [ -d "$corpus" ] && [ -n "$(ls -A "$corpus")" ]; then
  mkdir corpus && cp "$corpus"/* corpus/
  tc a -q -j 8 j8.arc corpus && tc a -q -j 1 j1.arc corpus || failed "a of the corpus"
  cmp -s j8.arc j1.arc || failed "-j 8 and -j 1 made different archives of the corpus"
  expect 0 = = t -q -j 8 j8.arc
  # Interrupted: during a (an existing archive stays as it was) and during x.
  cp j1.arc before.arc
  interrupt_during "SIGINT during a" . a -m lzh -j 1 j1.arc corpus
  cmp -s j1.arc before.arc || failed "an interrupted a changed the archive"
  rm -rf corpus
else
  failed "no corpus in $corpus (build it with make_corpus.sh, or set TARN_CORPUS_DIR)"
fi
# A stored member of 768 MB (sparse: quick to make) is long enough to stop.
big=805306368
{
  printf 'SPIS\x1aNON'
  printf '%b' "$(le32 $big)\\x01$(le32 0)$(le32 0)$(le16 3)$(le32 0)$(le16 32)$(le32 $big)$(le32 $big)\\x00$(le32 0)$(le32 0)"
  printf big
} >big.arc
truncate -s $((21 + 25 + 3 + big)) big.arc
mkdir out-big
interrupt_during "SIGINT during x" out-big x big.arc -C out-big
[ -z "$(ls -A out-big)" ] || failed "an interrupted x left $(ls -A out-big)"

[ $fail = 0 ] && echo "archiver CLI: all checks passed"
exit $fail
