#!/usr/bin/env bash
# The programs that run silently without any window must not load the common
# controls at start: under Wine that starts the desktop process and waits for
# it (some 0.3 s of a silent run). Their comctl32 functions are delay-loaded;
# a function called beside those would be imported as usual and bring the
# load at start back. Fails when comctl32.dll is among a program's imports.
#   silent_imports_test.sh OBJDUMP PROGRAM...
set -uo pipefail
objdump=$1
shift
fail=0
for program in "$@"; do
  if ! imports=$("$objdump" -p "$program"); then
    echo "FAIL: $program: cannot read its imports"; fail=1; continue
  fi
  if grep -qi 'DLL Name: comctl32' <<<"$imports"; then
    echo "FAIL: $program imports comctl32.dll at start"; fail=1
  fi
done
[ $fail = 0 ] && echo "silent imports: $# programs load no common controls at start"
exit $fail
