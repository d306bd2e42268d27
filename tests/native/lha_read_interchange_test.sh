#!/bin/bash
# tcompress reads LHA archives that others write: every method and header
# level jLHA offers (made here, in this run), and hand-made archives for what
# no peer writes (lha_fixtures.py: levels 0, 1 and 3, lh1, lh4, lz4, lz5,
# lzs, Shift_JIS names, links, a self-extracting program), each of which
# lhasa must read the same way first, so that the fixtures are the format's
# and not only ours. Damaged and foreign archives must fail by name and
# leave nothing behind.
#
#   lha_read_interchange_test.sh TCOMPRESS
#
# The peers are Debian packages that setup.sh installs (jlha-utils, lhasa);
# a missing one fails the test.
set -u
tc_bin=$1
here=$(cd "$(dirname "$0")" && pwd)
fails=0
failed() {
  echo "FAIL: $*"
  fails=$((fails + 1))
}
for peer in jlha lhasa python3; do
  command -v $peer >/dev/null || { echo "FAIL: $peer is missing (setup.sh installs it)"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
tc() { "$tc_bin" "$@"; }

# Files for the peers to pack: text, bytes that do not compress, a file
# whose second half repeats its first from 40 KB back (beyond lh5's window),
# an empty file, an executable one, a name outside ASCII (which jLHA writes
# in ISO 8859-1 and names no system), a directory.
mkdir -p src/sub/deeper src/empty
python3 - <<'EOF'
import random
r = random.Random(27)
text = b''.join(b'%d: the quick brown fox jumps over the lazy dog\n' % (i % 97) for i in range(3000))
noise = bytes(r.getrandbits(8) for _ in range(30000))
block = bytes(r.getrandbits(8) for _ in range(40000))
open('src/text.txt', 'wb').write(text)
open('src/sub/noise.bin', 'wb').write(noise)
open('src/sub/deeper/far.bin', 'wb').write(block + block)
open('src/empty.txt', 'wb').write(b'')
open('src/run.sh', 'wb').write(b'#!/bin/sh\necho hello\n')
open('src/Grüße.txt', 'wb').write(text[:777])
EOF
chmod 755 src/run.sh
# Directories' times come back too (to the two seconds of MS-DOS at levels
# 0 and 1), set once what is below them is written.
touch -d '2003-04-05 06:07:08 UTC' src/sub/deeper src/empty
dir_times() { stat -c '%n %Y' "$1/sub/deeper" "$1/empty" | sed "s|^$1/||"; }

# jLHA: every method it writes (lh0 with z; lh5, lh6, lh7 with o5, o6,
# o7; directories as lhd) at every header level it writes (0, 1, 2).
for method in z o5 o6 o7; do
  for level in 0 1 2; do
    arc=jlha-$method-$level.lzh
    (cd src && jlha "a$level$method" "../$arc" text.txt sub empty empty.txt run.sh Grüße.txt \
      >/dev/null 2>&1) || { failed "jlha could not write $arc"; continue; }
    out=out-$arc
    tc x -q -C "$out" "$arc" || failed "$arc: x failed"
    diff -r src "$out" >/dev/null || failed "$arc: extracted files differ: $(diff -r src "$out" | head -3)"
    [ "$(dir_times src)" = "$(dir_times "$out")" ] ||
      failed "$arc: other directory times: $(dir_times "$out")"
    tc t -q "$arc" || failed "$arc: t failed"
    listing=$(tc l "$arc")
    case $method in
      z) want=lh0 ;;
      *) want=lh${method#o} ;;
    esac
    grep -q " $want .*text.txt\$" <<<"$listing" || failed "$arc: not listed as $want: $listing"
    grep -q " lhd .*empty/\$" <<<"$listing" || failed "$arc: the directory not listed: $listing"
    # p writes the member's bytes and nothing else.
    cmp -s <(tc p "$arc" sub/deeper/far.bin) src/sub/deeper/far.bin || failed "$arc: p differs"
  done
done
# The time of a file, to the second at level 2 (its Unix time) and to the
# two seconds of MS-DOS at levels 0 and 1.
touch -d '2011-04-05 06:07:09 UTC' src/text.txt
(cd src && jlha a2o5 ../time2.lzh text.txt >/dev/null 2>&1)
tc x -q -C time2 time2.lzh
[ "$(stat -c %Y time2/text.txt)" = "$(stat -c %Y src/text.txt)" ] ||
  failed "time2.lzh: time $(stat -c %Y time2/text.txt), wanted $(stat -c %Y src/text.txt)"

# Hand-made archives, each read by lhasa and by tcompress the same way.
contents() {  # the digests of the files below a directory, in order, without their names
  (cd "$1" && find . -type f -exec sh -c 'sha256sum <"$1"' _ {} \; | sort)
}
python3 "$here/lha_fixtures.py" "$tc_bin" fx >fx.names || failed "the fixtures could not be made"
while read -r name; do
  arc=fx/$name.lzh
  [ -f "$arc" ] || arc=fx/$name.exe
  if [ "${arc%.exe}" = "$arc" ]; then
    # lhasa writes MS-DOS names in lower case and leaves other code pages'
    # bytes as they are: its files are compared by their bytes alone.
    mkdir -p "lhasa-$name"
    (cd "lhasa-$name" && lhasa xq "../$arc" >/dev/null 2>&1) || failed "lhasa cannot read $arc"
    want=$(contents "fx/expect/$name")
    got=$(contents "lhasa-$name")
    [ "$want" = "$got" ] || failed "$arc: lhasa reads other bytes than the fixture says"
  fi
  tc x -q -C "ours-$name" "$arc" || failed "$arc: x failed"
  diff -r --no-dereference "fx/expect/$name" "ours-$name" >/dev/null ||
    failed "$arc: extracted files differ: $(diff -r --no-dereference "fx/expect/$name" "ours-$name" | head -3)"
  tc t -q "$arc" || failed "$arc: t failed"
done <fx.names
grep -qx level2-link fx.names || failed "no link fixture"
[ "$(readlink ours-level2-link/link)" = target.txt ] || failed "the link was not made as a link"
[ -x ours-level2-lh4/run.sh ] || failed "the execute bit of a Unix mode was not kept"
[ -x ours-level0-unix/notes.txt ] || failed "the execute bit of a level 0 Unix extension was not kept"
[ "$(stat -c %Y ours-level2-lh4/run.sh)" = 1234567890 ] || failed "a level 2 header's Unix time was not kept"
[ "$(stat -c %Y ours-level1-lh1/sub/deeper/text.txt)" = 1234567890 ] ||
  failed "a level 1 header's Unix time extension was not kept"

# Owners as the headers store them: l -v shows the names where there are
# some, else the ids, as "user/group"; lhasa lists the same ids, so that the
# fixtures' order of the ids (the group's first) is the format's.
owner_rows=(
  "level2-lh4 run.sh someone/staff 1000/100"
  "level0-unix notes.txt 1000/1000 1000/1000"
)
for row in "${owner_rows[@]}"; do
  read -r name member want ids <<<"$row"
  got=$(tc l -v "fx/$name.lzh" | awk -v n="$member" '$NF == n {print $(NF-1)}')
  [ "$got" = "$want" ] || failed "$name: l -v shows the owner '$got', not '$want'"
  got=$(lhasa v "fx/$name.lzh" | awk -v n="$member" '$NF == n {print $2}')
  [ "$got" = "$ids" ] || failed "$name: lhasa lists the owner '$got', not '$ids'"
done
got=$(tc l -v jlha-o5-2.lzh | awk '$NF == "text.txt" {print $(NF-1)}')
[ "$got" = - ] || failed "jlha-o5-2.lzh: an owner '$got' where the header has none"

# Extraction rules hold for LHA members too: -k, -f, no writing through links.
tc x -q -C ours-level2-link fx/level2-link.lzh 2>/dev/null && failed "x over existing files without -f or -k"
tc x -q -k -C ours-level2-link fx/level2-link.lzh || failed "x -k over existing files"
tc x -q -f -C ours-level2-link fx/level2-link.lzh || failed "x -f over existing files"
[ "$(readlink ours-level2-link/link)" = target.txt ] || failed "x -f did not replace the link with the link"
# An interrupt while a link goes into its place (made under a temporary
# name beside it, then renamed; the test pause holds the two steps apart):
# the clean-up waits for the rename, so the link is in its place and
# nothing is left beside it. The status is 130, or 0 when the run ended
# before the clean-up had its turn.
mkdir int-link
set -m
TCOMPRESS_TEST_LINK_PAUSE_MS=3000 tc x -q -C int-link fx/level2-link.lzh 2>err.txt &
pid=$!
set +m
# The files' own temporaries have the same form of name: wait for the link.
temp_link() { [ -n "$(find int-link -maxdepth 1 -type l -name 'tc*.tmp')" ]; }
for _ in $(seq 3000); do temp_link && break; sleep 0.01; done
temp_link || failed "no temporary link appeared: $(ls -A int-link)"
kill -INT -- -$pid
wait $pid
status=$?
[ $status = 130 ] || [ $status = 0 ] || failed "an interrupted link: status $status ($(cat err.txt))"
[ "$(readlink int-link/link)" = target.txt ] || failed "an interrupted link is not in its place"
[ -z "$(find int-link -name 'tc*.tmp' -o -name '*tcompress*')" ] ||
  failed "an interrupted link left $(ls -A int-link)"
mkdir -p through/elsewhere && ln -s elsewhere through/sub
tc x -q -C through fx/level1-lh1.lzh 2>err.txt && failed "x through a link succeeded"
grep -q 'Cannot extract through symlink' err.txt || failed "x through a link: $(cat err.txt)"
[ -z "$(ls through/elsewhere)" ] || failed "x wrote through a link"

# Failures, each named, with nothing left behind.
check_fails() {  # archive, status wanted, text wanted on stderr
  local arc=$1 want_status=$2 want_err=$3
  rm -rf fail-out
  tc x -q -C fail-out "fx/$arc" 2>err.txt
  local status=$?
  [ $status = "$want_status" ] || failed "$arc: status $status, wanted $want_status"
  grep -qF -- "$want_err" err.txt || failed "$arc: stderr [$(cat err.txt)], wanted [$want_err]"
  [ -z "$(find fail-out -type f -name '*tc*' 2>/dev/null)" ] || failed "$arc: temporary files left"
}
check_fails unsupported.lzh 1 "old.bin: method lh3 is not one tcompress reads"
check_fails unsupported.lzh 1 "pmarc.bin: method pm2 is not one tcompress reads"
[ -f fail-out/fine.txt ] && [ ! -e fail-out/old.bin ] && [ ! -e fail-out/pmarc.bin ] ||
  failed "unsupported.lzh: the readable member was not extracted alone"
tc l fx/unsupported.lzh | grep -q ' pm2 .*pmarc.bin$' || failed "unsupported.lzh: pm2 not listed"
check_fails bad-header-crc.lzh 1 "bad-header-crc.lzh: damaged LHA header at offset 0: its CRC does not match"
check_fails bad-data-crc.lzh 1 "a.txt: Bad checksum during expansion -- data may be invalid"
[ ! -e fail-out/a.txt ] || failed "bad-data-crc.lzh: a member that failed its CRC was left"
check_fails cut-short.lzh 1 "cut-short.lzh: Archive is truncated -- files are missing"
check_fails escape.lzh 1 "../evil.txt: would be written outside the target directory"
check_fails escape.lzh 1 "/tmp/abs.txt: would be written outside the target directory"
[ ! -e evil.txt ] && [ ! -e /tmp/abs.txt ] || failed "escape.lzh: a name left the target"
# a does not add to an LHA archive under another name as if it were one of
# ours: refused, unchanged.
cp jlha-o5-2.lzh add.arc
tc a add.arc src/run.sh 2>err.txt && failed "a added to an LHA archive as to one of ours"
grep -qF "add.arc: an LHA archive; a adds to it as one with --format=lha" err.txt || failed "a on an LHA archive: $(cat err.txt)"
cmp -s jlha-o5-2.lzh add.arc || failed "a on an LHA archive changed it"
# a adds to the archives jLHA writes, at each header level: the members it
# keeps are copied as they are (the new archive starts with the old one's
# bytes, all but the byte that ends it), and a member of the same name is
# replaced; both peers read the result.
mkdir -p newer expect-add
echo "text.txt, replaced" >newer/text.txt
echo "a file added" >newer/added.txt
cp -r src/. expect-add/
cp newer/text.txt newer/added.txt expect-add/
for level in 0 1 2; do
  arc=add-$level.lzh
  cp jlha-o5-$level.lzh $arc
  tc a -q -C newer $arc added.txt || { failed "$arc: a failed"; continue; }
  cmp -s -n $(($(stat -c %s jlha-o5-$level.lzh) - 1)) jlha-o5-$level.lzh $arc ||
    failed "$arc: the members kept are not as they were"
  tc a -q -C newer $arc text.txt || { failed "$arc: a failed to replace"; continue; }
  [ "$(tc l $arc | grep -c 'text.txt$')" = 1 ] || failed "$arc: text.txt is not there once"
  for peer in lhasa jlha; do
    rm -rf "out-$arc" && mkdir "out-$arc"
    (cd "out-$arc" && $peer x "../$arc" >/dev/null 2>&1) || failed "$arc: $peer cannot extract it"
    # jLHA names the name outside ASCII as it stored it (ISO 8859-1).
    diff -r -x 'Gr*' expect-add "out-$arc" >/dev/null ||
      failed "$arc: $peer extracts other files: $(diff -rq -x 'Gr*' expect-add "out-$arc" | head -3)"
  done
done
# A file that only starts like a program is no archive of either kind.
printf 'MZ this is no program and holds no archive' >not-sfx.exe
tc l not-sfx.exe >/dev/null 2>&1 && failed "not-sfx.exe was listed"

if [ $fails -gt 0 ]; then
  echo "$fails failures"
  exit 1
fi
echo "LHA reading interchange: all checks passed"
