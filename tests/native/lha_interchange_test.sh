#!/usr/bin/env bash
# LHA archives written by tcompress, read by the peers: lhasa, bsdtar
# (libarchive) and jLHA. Each method (lh0, lh1, lh5, lh6, lh7, exact and
# fast) over a table of small fixtures made here: text, data that does not
# shrink (stored), an empty file, repeats farther back than each window
# reaches, names with blanks and outside ASCII, nested directories, an
# executable, an old timestamp. Every peer that knows the method must
# extract the same files; lhasa and bsdtar must also give back the
# timestamps and the permissions (jLHA sets neither when it extracts; its
# listing must show the time); tcompress itself reads each back the same
# way, directories' times and permissions too (a directory that may not be
# written among them: its mode comes after its files). Left out: bsdtar and lh1 (it has no lh1),
# jLHA and lh1 (its lh1 window starts as zeros where the format's starts as
# spaces), and jLHA and names outside ASCII (it reads names as ISO-8859-1 or
# Shift_JIS, never as UTF-8); jLHA's loss of a last code that starts in the
# last two bits of a stream is a row that checks that loss. Then the command line's LHA rows: --format, methods a format
# lacks, and adding to an existing LHA archive. With --windows
# tcompress.exe runs under Wine (cmake/wine-run.sh, the caller's
# WINEPREFIX): it stores no Unix permissions, so only times are compared.
#   lha_interchange_test.sh [--windows] TCOMPRESS
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
windows=0
if [ "${1:-}" = --windows ]; then windows=1; shift; fi
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tc() { if [ $windows = 1 ]; then "$root/cmake/wine-run.sh" "$exe" "$@"; else "$exe" "$@"; fi; }
fail=0
failed() { echo "FAIL: $*"; fail=1; }
for peer in lhasa bsdtar jlha; do
  command -v "$peer" >/dev/null || failed "the peer '$peer' is missing (Debian packages lhasa, libarchive-tools, jlha-utils)"
done
[ $fail = 0 ] || exit 1

tmp=$(mktemp -d)
trap 'cd /; chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1

# The fixtures.
mkdir -p src/docs/deep/er "src/with blank" src/bin src/sealed/inner
for i in $(seq 1 400); do echo "line $i of a text that repeats itself, more or less"; done >src/docs/text.txt
head -c 50000 /dev/urandom >src/random.bin
: >src/empty
head -c 70000 /dev/zero | tr '\0' 'z' >src/docs/deep/er/run.txt
# A block of random text, 40 KB of other text, the block again: only lh7's
# window reaches back to it; at 20 KB lh6's does, at 4 KB all do.
head -c 3000 /dev/urandom | base64 >block
for gap in 4000 20000 40000; do
  { cat block; head -c $gap /dev/urandom | base64 -w 0 | head -c $gap; cat block; } >"src/far_$gap.txt"
done
rm block
printf 'caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\n' >"src/with blank/"$'na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac.txt'
printf '#!/bin/sh\necho hello\n' >src/bin/run.sh
chmod 755 src/bin/run.sh
chmod 640 src/docs/text.txt
# An owner that no name stands for (only root may give one away).
[ "$(id -u)" = 0 ] && chown 1234:5678 src/bin/run.sh
touch -d '2001-02-03 04:05:06 UTC' src/docs/text.txt
touch -d '1999-12-31 23:59:58 UTC' src/docs/deep
echo "kept under a directory that may not be written" >src/sealed/inner/note.txt
chmod 700 src/sealed/inner
touch -d '2005-06-07 08:09:10 UTC' src/sealed/inner
chmod 555 src/sealed
touch -d '2004-05-06 07:08:09 UTC' src/sealed

# extract PEER ARCHIVE DIR: the peer's extraction into DIR.
extract() {
  { chmod -R u+w "$3" && rm -rf "$3"; } 2>/dev/null
  mkdir "$3"
  case $1 in
    lhasa) (cd "$3" && lhasa xq "$tmp/$2") ;;
    bsdtar) bsdtar -xpf "$2" -C "$3" ;;
    jlha) (cd "$3" && jlha x "$tmp/$2" >/dev/null) ;;
    tcompress) tc x -q -C "$3" "$2" ;;
  esac
}
# stamps DIR: each path's permissions (not from Windows) and modification
# time below DIR.
format='%n %a %Y'
[ $windows = 1 ] && format='%n %Y'
stamps() { (cd "$1" && find . -mindepth 1 | sort | while read -r p; do stat -c "$format" "$p"; done); }

for method in non lzh lh5 lh6 lh7; do
  for level in exact fast; do
    [ $level = fast ] && [ $method = non ] && continue
    opts=(-q -m $method)
    [ $level = fast ] && opts+=(--fast)
    archive=$method-$level.lzh
    tc a "${opts[@]}" "$archive" src || { failed "$archive: tcompress a"; continue; }
    for peer in tcompress lhasa bsdtar jlha; do
      [ $method = lzh ] && { [ $peer = bsdtar ] || [ $peer = jlha ]; } && continue
      extract $peer "$archive" out 2>err || { failed "$archive: $peer: $(cat err)"; continue; }
      # jLHA reads names as ISO-8859-1 (or Shift_JIS), never as UTF-8.
      unread=()
      [ $peer = jlha ] && unread=(-x 'na*ve*')
      # jLHA stops before a last code that starts in the last two bits of
      # an LH5 stream: of the fixtures, the lh5 stream of the run of z
      # (its last match is lost). Kept as a row of its own, so that a
      # change on either side shows.
      if [ $peer = jlha ] && [ $method = lh5 ]; then
        unread+=(-x run.txt)
        lost=out/src/docs/deep/er/run.txt
        known=$(cmp $lost src/docs/deep/er/run.txt 2>&1)
        [[ $known == *"EOF on $lost"* ]] || failed "$archive: jlha reads run.txt otherwise than known: $known"
      fi
      diff -r "${unread[@]}" src out/src >/dev/null ||
        failed "$archive: $peer extracts other files: $(diff -rq "${unread[@]}" src out/src | head -3)"
      if [ $peer != jlha ]; then
        [ "$(stamps src)" = "$(stamps out/src)" ] ||
          failed "$archive: $peer: other permissions or times: $(diff <(stamps src) <(stamps out/src) | head -4)"
      fi
    done
  done
done
# A directory member whose place is a link: refused, and what the link
# leads to keeps its time and permissions.
{ chmod -R u+w out && rm -rf out; } 2>/dev/null
mkdir -p out elsewhere && ln -s ../elsewhere out/src
chmod 711 elsewhere && touch -d '2010-01-01 00:00:00 UTC' elsewhere
before=$(stat -c '%a %Y' elsewhere)
tc x -q -C out lh5-exact.lzh 2>err && failed "x through a link to a directory succeeded"
grep -q 'Cannot extract through symlink' err || failed "x through a link: $(cat err)"
[ "$(stat -c '%a %Y' elsewhere)" = "$before" ] ||
  failed "x set the time or mode of what a link leads to: $(stat -c '%a %Y' elsewhere)"
[ -z "$(ls elsewhere)" ] || failed "x wrote through a link"

# A directory that is there already takes the member's time and mode, with
# -k too (which keeps files, not directories).
for keep in -k -f; do
  { chmod -R u+w out && rm -rf out; } 2>/dev/null
  mkdir -p out/src/docs/deep && chmod 700 out/src/docs/deep
  touch -d '2015-01-01 00:00:00 UTC' out/src/docs/deep
  tc x -q $keep -C out lh5-exact.lzh || failed "x $keep over an existing directory"
  want=$(stat -c "${format#%n }" src/docs/deep)
  got=$(stat -c "${format#%n }" out/src/docs/deep)
  [ "$got" = "$want" ] || failed "x $keep: the existing directory has '$got', not '$want'"
done

# The owners (not from Windows, which stores none): lhasa and bsdtar
# (--numeric-owner) list each member's ids as the files have them, and
# l -v the names where the system has them, else the ids; lhasa, extracting
# as root, gives the files those ids. bsdtar shows a member that has ids but
# no names under the names of the member before it: a row of its own.
name_or_id() { getent "$1" "$2" | cut -d: -f1 | grep . || echo "$2"; }
for p in src/bin/run.sh src/docs/text.txt src/docs/deep; do
  [ -d $p ] && p=$p/
  # tcompress.exe ends its lines with CR LF and separates names with '\'.
  listed=$(tc l -v lh5-exact.lzh | tr -d '\r' | tr '\\' / | awk -v n="$p" '$NF == n {print $(NF-1)}')
  if [ $windows = 1 ]; then
    [ "$listed" = - ] || failed "l -v lists $p as owned by '$listed', not '-'"
    continue
  fi
  ids=$(stat -c %u/%g $p)
  names="$(name_or_id passwd "${ids%/*}")/$(name_or_id group "${ids#*/}")"
  [ "$listed" = "$names" ] || failed "l -v lists $p as owned by '$listed', not '$names'"
  got=$(lhasa v lh5-exact.lzh | awk -v n="$p" '$NF == n {print $2}')
  [ "$got" = "$ids" ] || failed "lhasa lists $p as owned by '$got', not '$ids'"
  got=$(bsdtar --numeric-owner -tvf lh5-exact.lzh | awk -v n="$p" '$NF == n {print $3 "/" $4}')
  [ "$got" = "$ids" ] || failed "bsdtar lists $p as owned by '$got', not '$ids'"
done
if [ $windows = 0 ] && [ "$(id -u)" = 0 ]; then
  extract lhasa lh5-exact.lzh out
  [ "$(stat -c %u/%g out/src/bin/run.sh)" = 1234/5678 ] ||
    failed "lhasa gives run.sh the owner $(stat -c %u/%g out/src/bin/run.sh), not 1234/5678"
  got=$(bsdtar -tvf lh5-exact.lzh | awk '$NF == "src/bin/run.sh" {print $3 "/" $4}')
  [ "$got" = "$(bsdtar -tvf lh5-exact.lzh | awk '$NF == "src/bin/" {print $3 "/" $4}')" ] ||
    failed "bsdtar no longer shows run.sh under the names before it ($got): see if the row can go"
fi

# jLHA shows each member's time as stored (in UTC here).
TZ=UTC jlha v lh5-exact.lzh 2>/dev/null | grep 'text.txt' | grep -q 'Feb 03  2001' ||
  failed "jlha lists another time for text.txt: $(TZ=UTC jlha v lh5-exact.lzh 2>&1 | grep text.txt)"

# The window of each method, seen from the sizes: the far repeats shrink only
# where the window reaches them.
size_of() { lhasa v "$1" | awk -v n="$2" '$NF == n {print $(NF - 8)}'; }  # the packed size
for m in lh5 lh6 lh7; do
  [ "$(size_of $m-exact.lzh src/far_40000.txt)" -lt "$(size_of lh5-exact.lzh src/far_40000.txt)" ] &&
    [ $m != lh7 ] && failed "$m reaches 40 KB back"
done
[ "$(size_of lh7-exact.lzh src/far_40000.txt)" -lt "$(size_of lh6-exact.lzh src/far_40000.txt)" ] ||
  failed "lh7 does not reach 40 KB back"
[ "$(size_of lh6-exact.lzh src/far_20000.txt)" -lt "$(size_of lh5-exact.lzh src/far_20000.txt)" ] ||
  failed "lh6 does not reach 20 KB back"

# The same bytes for any number of jobs.
tc a -q -j 1 one.lzh src && tc a -q -j 4 four.lzh src && cmp -s one.lzh four.lzh ||
  failed "-j 1 and -j 4 write different archives"

# A file of ten pieces (2.6 MB): the fast streams of its pieces made at once
# and joined at the bit level, one stream that every peer reads; the same
# archive for one job and for four.
mkdir pieces
seq 1 70000 | awk '{print $1, ($1 * $1) % 9973, "of a text cut into pieces"}' >pieces/cut.txt
for m in lh5 lh6 lh7; do
  tc a -q --fast -m $m -j 4 pieces-$m.lzh pieces && tc a -q --fast -m $m -j 1 pieces-$m-1.lzh pieces &&
    cmp -s pieces-$m.lzh pieces-$m-1.lzh || failed "pieces-$m.lzh: -j 1 and -j 4 write different archives"
  for peer in lhasa bsdtar jlha; do
    extract $peer pieces-$m.lzh out 2>err || { failed "pieces-$m.lzh: $peer: $(cat err)"; continue; }
    cmp -s out/pieces/cut.txt pieces/cut.txt || failed "pieces-$m.lzh: $peer extracts another file"
  done
done

# --format overrides the name; by default .lha is LHA too, any other name ours.
tc a -q --format=lha plain.arc src/docs && extract lhasa plain.arc out && diff -r src/docs out/src/docs >/dev/null ||
  failed "--format=lha plain.arc is not an LHA archive"
tc a -q other.LHA src/bin && extract lhasa other.LHA out && diff -r src/bin out/src/bin >/dev/null ||
  failed "other.LHA is not an LHA archive"
tc a -q --format=spis ours.lzh src/bin && tc t -q ours.lzh ||
  failed "--format=spis ours.lzh is not our archive"
[ "$(head -c 4 ours.lzh)" = SPIS ] || failed "--format=spis ours.lzh does not start with our header"

# expect STATUS TEXT ARGS...: the archiver ends with STATUS, TEXT in its errors.
expect() {
  local want=$1 text=$2
  shift 2
  tc "$@" >/dev/null 2>err
  local status=$?
  [ $status = "$want" ] || failed "tcompress $*: status $status, not $want"
  grep -qF -- "$text" err || failed "tcompress $*: '$text' not in: $(cat err)"
}
expect 2 "method rle is not one of LHA archives" a -m rle new.lzh src/bin
expect 2 "method lh7 is not one of this format" a -m lh7 new.arc src/bin
expect 2 "method lh6 is not one of this format" a -m lh6 new.arc src/bin
expect 2 "unknown format 'zip'" a --format=zip new.arc src/bin
[ -e new.lzh ] || [ -e new.arc ] && failed "a refused archive was written"
# Adding to an existing LHA archive: the files named replace their members,
# the rest stay; the peers read the result.
cp lh5-exact.lzh kept.lzh
echo "echo replaced" >>src/bin/run.sh
tc a -q kept.lzh src/bin || failed "a on an existing LHA archive"
for peer in lhasa bsdtar; do
  extract $peer kept.lzh out 2>err || { failed "kept.lzh: $peer: $(cat err)"; continue; }
  diff -r src out/src >/dev/null || failed "kept.lzh: $peer extracts other files: $(diff -rq src out/src | head -3)"
done

[ $fail = 0 ] && echo "lha interchange: all rows passed"
exit $fail
