#!/usr/bin/env bash
# End-to-end tests: the real programs started under Wine, each scenario in a
# fresh prefix, driven from outside by the robot (tests/e2e/robot) with the
# steps of scenarios/NAME.robot. Uses the build in build/windows (or
# $TARN_WINDOWS_BUILD) and the caller's display, or a private Xvfb.
#   tests/e2e/run.sh [NAME...]     all scenarios, or the named ones
# Logs, and a screenshot of the screen when a scenario fails, go to
# build/windows/e2e/.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build=${TARN_WINDOWS_BUILD:-$e2e_root/build/windows}
work=$build/e2e
robot=$build/tests/e2e/robot.exe
scenario_dir=$e2e_root/tests/e2e/scenarios

# Scenario, then the program it drives (one below $work is made by the
# scenario's prepare_NAME), then the exit status the program must end with
# when it is not 0 (the setup program's: 1602 cancelled, 1603 failed).
all_scenarios=(
  "robot-selftest $build/tests/e2e/robot_fixture.exe"
  "robot-system-selftest $build/tests/e2e/robot_fixture.exe"
  "wizard-walk $build/setup/SetupProg.exe"
  "cancel-and-close $build/setup/SetupProg.exe 1602"
  "existing-destination $build/setup/SetupProg.exe 1602"
  "missing-parents $build/setup/SetupProg.exe 1602"
  "browse-pick $build/setup/SetupProg.exe 1602"
  "drive-error $build/setup/SetupProg.exe 1602"
  "credentials-page $build/setup/SetupProgCustom.exe 1602"
  "install-fresh $build/setup/SetupProg.exe"
  "install-uninstall $build/setup/SetupProg.exe"
  "uninstall-declined $build/setup/SetupProg.exe"
  "uninstall-kept $build/setup/SetupProg.exe"
  "uninstall-damaged-log $build/setup/SetupProg.exe"
  "reinstall-keep $build/setup/SetupProg.exe"
  "reinstall-backup $build/setup/SetupProg.exe"
  "ftp-absent $build/setup/SetupProg.exe"
  "finish-run-program $build/setup/SetupProg.exe"
  "finish-readme $build/setup/SetupProg.exe"
  "install-custom $build/setup/SetupProgCustom.exe"
)

# Set-up before the program starts: prepare_NAME PREFIX, where one is needed.
prepare_existing_destination() { mkdir -p "$1/drive_c/Program Files/Tarnlink"; }
prepare_missing_parents() { rm -rf "$1/drive_c/Program Files"; }
# Drive R: leads nowhere, as a drive without its medium does.
prepare_drive_error() { ln -s "$1/no-medium" "$1/dosdevices/r:"; }
# The installation scenarios' set-up, and their checks from outside once the
# program has ended: check_NAME PREFIX.
source "$e2e_root/tests/e2e/install_checks.sh"
# Installations that fail, are cancelled or meet files in use, and the
# uninstaller against tampered logs and planted links: one scenario a row.
source "$e2e_root/tests/e2e/stopped_runs.sh"
source "$e2e_root/tests/e2e/uninstall_rules.sh"
all_scenarios+=("${stopped_run_scenarios[@]}" "${uninstall_rule_scenarios[@]}")
# Unattended installations, upgrades and the version guard.
source "$e2e_root/tests/e2e/unattended.sh"
all_scenarios+=("${unattended_scenarios[@]}")
# Setup programs made from product descriptions, side by side.
source "$e2e_root/tests/e2e/products.sh"
all_scenarios+=("${product_scenarios[@]}")
# Non-ASCII paths and names, high DPI and the keyboard.
source "$e2e_root/tests/e2e/international.sh"
all_scenarios+=("${international_scenarios[@]}")

[ -f "$robot" ] || e2e_fail "e2e: $robot is missing: build the windows preset first"
selected=()
for entry in "${all_scenarios[@]}"; do
  read -r name program _ <<<"$entry"
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  [ -f "$program" ] || [[ $program == "$work"/* ]] ||
    e2e_fail "e2e: $program is missing: build the windows preset first"
  selected+=("$entry")
done
for wanted in "$@"; do
  printf '%s\n' "${selected[@]}" | grep -q "^$wanted " || e2e_fail "e2e: no scenario $wanted"
done

rm -rf "$work"
mkdir -p "$work"
e2e_display
e2e_start_typist "$work/keys"

# Every scenario gets a fresh prefix. Each takes ten seconds to make and
# 700 MB of disk, so the next few are made while a scenario runs.
ahead=3
prefix_pids=()
make_prefix_of() {
  local name
  read -r name _ <<<"${selected[$1]}"
  e2e_at_exit "e2e_drop_prefix '$work/$name.prefix'"
  e2e_make_prefix "$work/$name.prefix" &
  prefix_pids[$1]=$!
}

# Runs the robot on a script in a prefix; its output into a log.
run_robot() {
  WINEPREFIX=$1 timeout 300 "$e2e_root/cmake/wine-run.sh" "$robot" -f "$(e2e_winpath "$2")" >"$3" 2>&1 </dev/null
}

# Runs one scenario; prints its verdict and returns non-zero when it failed.
# Its steps are scenarios/NAME.robot, or what a function script_NAME DIR
# writes into DIR/NAME.robot. Where a second script NAME.then.robot is
# there too, it runs once the program has ended and a function between_NAME
# PREFIX has changed the prefix from outside.
run_scenario() {
  local name=$1 program=$2 expected=${3:-0} prefix=$work/$1.prefix start=$SECONDS problem=""
  local robot_log=$work/$name.robot.log program_log=$work/$name.program.log
  local check_log=$work/$name.check.log script=$scenario_dir/$1.robot
  local fn=${name//-/_} ended=""
  if declare -F "script_$fn" >/dev/null; then
    "script_$fn" "$work"
    script=$work/$name.robot
  fi
  local then_script=${script%.robot}.then.robot
  if declare -F "prepare_$fn" >/dev/null; then "prepare_$fn" "$prefix"; fi
  # The program's arguments, one a line, where a function args_NAME gives them.
  local -a args=()
  if declare -F "args_$fn" >/dev/null; then mapfile -t args < <("args_$fn" "$prefix"); fi
  e2e_start "$prefix" "$program_log" "$program" "${args[@]}"
  if ! run_robot "$prefix" "$script" "$robot_log"; then
    problem="the robot failed"
    e2e_screenshot "$work/$name.failure.png" || true
  elif [ -f "$then_script" ]; then
    ended=yes
    if ! e2e_wait_pid "$e2e_pid" 15; then
      problem="the program did not end"
    elif [ "$e2e_status" -ne $((expected % 256)) ]; then
      problem="the program ended with status $e2e_status, not $expected"
    elif declare -F "between_$fn" >/dev/null && ! "between_$fn" "$prefix" >"$check_log" 2>&1; then
      problem="the changes between the two scripts failed"
    elif ! run_robot "$prefix" "$then_script" "$robot_log.then"; then
      problem="the robot failed"
      e2e_screenshot "$work/$name.failure.png" || true
    fi
    cat "$robot_log.then" >>"$robot_log" 2>/dev/null || true
  fi
  # A program the robot has finished with ends by itself; after a failure it
  # is stopped with the prefix.
  if [ -z "$problem" ] && [ -z "$ended" ]; then
    if ! e2e_wait_pid "$e2e_pid" 15; then
      problem="the program did not end"
    elif [ "$e2e_status" -ne $((expected % 256)) ]; then
      problem="the program ended with status $e2e_status, not $expected"
    fi
  fi
  if [ -z "$problem" ] && declare -F "check_$fn" >/dev/null; then
    "check_$fn" "$prefix" >>"$check_log" 2>&1 || problem="the checks after the run failed"
  fi
  e2e_drop_prefix "$prefix"
  if [ -z "$problem" ]; then
    echo "e2e: $name: ok ($((SECONDS - start)) s)"
    sed -n "s/^figure: /e2e: $name: /p" "$robot_log"
    return 0
  fi
  echo "e2e: $name: FAILED: $problem ($((SECONDS - start)) s)"
  echo "--- robot ($robot_log):"
  tail -n 60 "$robot_log"
  echo "--- program ($program_log):"
  tail -n 20 "$program_log"
  if [ -s "$check_log" ]; then
    echo "--- checks ($check_log):"
    cat "$check_log"
  fi
  [ -f "$work/$name.failure.png" ] && echo "--- screen: $work/$name.failure.png"
  return 1
}

status=0
for ((i = 0; i < ahead && i < ${#selected[@]}; i++)); do make_prefix_of $i; done
for ((i = 0; i < ${#selected[@]}; i++)); do
  wait "${prefix_pids[$i]}" || e2e_fail "e2e: could not make a Wine prefix"
  read -r name program expected <<<"${selected[$i]}"
  run_scenario "$name" "$program" "$expected" || status=1
  if ((i + ahead < ${#selected[@]})); then make_prefix_of $((i + ahead)); fi
done
exit $status
