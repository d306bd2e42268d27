#!/usr/bin/env bash
# The archiver as a user meets it: exit statuses and messages on the terminal.
set -uo pipefail
tc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
expect() {  # expect STATUS "STDERR-SUBSTRING" CMD...
  local want=$1 msg=$2; shift 2
  local err status
  err=$("$@" 2>&1 >/dev/null); status=$?
  if [ "$status" != "$want" ] || [[ "$err" != *"$msg"* ]]; then
    echo "FAIL: $* -> status $status, stderr: $err (wanted $want, '$msg')"; fail=1
  fi
}
hdr() { printf "$1" > "$tmp/$2"; }

"$tc" --help | grep -q "Usage: tcompress" || { echo "FAIL: --help"; fail=1; }
expect 2 "no command given" "$tc"
expect 2 "unknown method 'zip'" "$tc" a -m zip "$tmp/x.arc" "$tmp"
expect 2 "unknown command 'q'" "$tc" q "$tmp/x.arc"
hdr 'SPIT\x1aLZH\0\0\0\0\x01\0\0\0\0\0\0\0\0' bad-signature.arc
expect 1 "Can't recognize compressed file header" "$tc" t "$tmp/bad-signature.arc"
hdr 'SPIS\x1aLZH\0\0\0\0\x00\0\0\0\0\0\0\0\0' bad-type.arc
expect 1 "Archive type must be caMulti" "$tc" l "$tmp/bad-type.arc"
hdr 'SPIS\x1alzh\0\0\0\0\x01\0\0\0\0\0\0\0\0' bad-id.arc
expect 1 'Unrecognized compression method: "lzh" in header' "$tc" x "$tmp/bad-id.arc" "$tmp/out"
hdr 'SPIS\x1aNON\x05\0\0\0\x01\0\0\0\0\0\0\0\0' truncated.arc
expect 1 "Archive is truncated -- files are missing" "$tc" t "$tmp/truncated.arc"
expect 1 "Cannot open file" "$tc" l "$tmp/none.arc"
[ ! -e "$tmp/out" ] || [ -z "$(ls -A "$tmp/out")" ] || { echo "FAIL: a failed extraction wrote files"; fail=1; }

mkdir -p "$tmp/tree/sub" && echo hello > "$tmp/tree/sub/a.txt" && head -c 5000 /dev/zero > "$tmp/tree/z.bin"
"$tc" a -q -m rle -C "$tmp" "$tmp/ok.arc" tree || fail=1
"$tc" t "$tmp/ok.arc" | grep -q "2 files OK" || { echo "FAIL: test of a good archive"; fail=1; }
(cd "$tmp" && mkdir x && cd x && "$tc" x -q ../ok.arc) || fail=1
cmp "$tmp/tree/sub/a.txt" "$tmp/x/tree/sub/a.txt" || fail=1
cmp "$tmp/tree/z.bin" "$tmp/x/tree/z.bin" || fail=1
# The fast level: the same method in the listing, and a clean test.
seq 1 20000 > "$tmp/tree/numbers.txt"
"$tc" a -q -m lh5 --fast -C "$tmp" "$tmp/fast.arc" tree || fail=1
"$tc" l "$tmp/fast.arc" | grep -q "LH5" || { echo "FAIL: --fast keeps the method"; fail=1; }
"$tc" t "$tmp/fast.arc" | grep -q "3 files OK" || { echo "FAIL: test of a --fast archive"; fail=1; }
[ $fail = 0 ] && echo "archiver CLI: all checks passed"
exit $fail
