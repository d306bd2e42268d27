#!/usr/bin/env bash
# Runs every test: the native tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows tests under Wine (a fresh prefix in
# the build tree, Xvfb started when there is no display), the end-to-end tests,
# and a short run of each fuzz target. Builds first (./setup.sh).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./setup.sh

# The benchmark corpus, which the round-trip and exact-stream tests read: made
# from the packages setup.sh installs, and made again unless it is the one
# whose checksums are committed.
if ! cmp -s <(sort -k2 build/corpus/SHA256SUMS 2>/dev/null) <(sort -k2 bench/corpus.sha256); then
  bench/make_corpus.sh build/corpus
fi

# A display for Wine: the caller's, or our own Xvfb on a free display number.
source tests/e2e/lib.sh
e2e_display

# A fresh Wine prefix for this run, with one wineserver for the whole run.
# Left to itself the server exits when its last process does, and a program
# started at that moment fails with "wine client error:0: recvmsg: Connection
# reset by peer" (seen about once in ten runs of the archiver's rows, which
# start many short processes). Wine's own services start here too, outside
# any pipe of a test: they live as long as the server and would hold a
# test's output open.
export WINEPREFIX=$root/build/windows/wineprefix
cmake/wine-prefix.sh "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
cmake/wine-run.sh cmd /c exit </dev/null >/dev/null 2>&1

status=0
echo "== source format (.clang-format)"
if find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror 2>build/format.log; then
  echo "format: ok"
else
  echo "format: FAILED (clang-format -i FILE mends it)"; grep -E '^\./.*error:' build/format.log | cut -d: -f1 | sort -u
  status=1
fi
echo "== native tests (ASan, UBSan)"
ctest --preset native-sanitize -j "$(nproc)" || status=1
echo "== exact streams over the whole corpus (optimised build)"
TARN_SOURCE_DIR=$root build/native/tests/engine_tests --gtest_brief=1 --gtest_also_run_disabled_tests \
  --gtest_filter='ExactStreams.DISABLED_WholeCorpus' || status=1
echo "== Windows tests under Wine"
# An entry that fails is run once more, its first output kept above. Wine
# has a race of its own at process exit: a program whose worker threads have
# just been joined can end with "wine client error:ID: write: Bad file
# descriptor" and status 1 after all its work is done (seen in about one of
# 25 runs of archiver_cli_windows, where the archiver runs on several threads).
ctest --preset windows -j 4 --repeat until-pass:2 || status=1
echo "== end to end"
if [ -x tests/e2e/run.sh ]; then
  tests/e2e/run.sh || status=1
else
  echo "end to end: FAILED (tests/e2e/run.sh is missing or not executable)"; status=1
fi
echo "== fuzz targets, briefly"
# Every target in fuzz/ must have been built: a missing one fails, it is not
# passed over.
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  f=build/fuzz/fuzz/$name
  if [ ! -x "$f" ]; then
    echo "$name: FAILED (not built: $f is missing)"; status=1; continue
  fi
  mkdir -p "build/fuzz/corpus/$name"
  seeds=fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=
  if "$f" -max_total_time="${FUZZ_SECONDS:-20}" -print_final_stats=0 -artifact_prefix="build/fuzz/$name-" "build/fuzz/corpus/$name" $seeds >"build/fuzz/$name.log" 2>&1; then
    echo "$name: ok ($(grep -c . "build/fuzz/$name.log") log lines)"
  else
    echo "$name: FAILED"; tail -40 "build/fuzz/$name.log"; status=1
  fi
done
wineserver -k 2>/dev/null || true
exit $status
