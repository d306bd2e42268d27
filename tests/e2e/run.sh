#!/usr/bin/env bash
# End-to-end tests: the real programs started under Wine, each scenario in a
# fresh prefix, driven from outside by the robot (tests/e2e/robot) with the
# steps of scenarios/NAME.robot; a pytest suite (test_*.py beside this file,
# fixtures in conftest.py). Uses the build in build/windows (or
# $TARN_WINDOWS_BUILD) and the caller's display, or a private Xvfb.
#   tests/e2e/run.sh                  every scenario
#   tests/e2e/run.sh NAME...          the named ones (an unknown name is an error)
#   tests/e2e/run.sh -- PYTEST-ARGS   pytest's own options, e.g. -- -k uninstall-rule -x
# Logs, and a screenshot of the screen when the robot fails, go to
# build/windows/e2e/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --) shift; args+=("$@"); break ;;
    *) args+=(--scenario "$1"); shift ;;
  esac
done
# Debian's pytest, whichever python3 comes first on the PATH.
export PYTHONDONTWRITEBYTECODE=1
exec pytest-3 -p no:cacheprovider -v --tb=short -rfE "$here" "${args[@]}"
