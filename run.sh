#!/usr/bin/env bash
# Runs the setup program under Wine, in a fresh prefix of its own in the build
# tree (build/run/wineprefix, kept afterwards so that you can look inside).
#
#   ./run.sh              with a display ($DISPLAY set): the program on it, for
#                         you to click through
#   ./run.sh --headless   (also what happens with no display) under Xvfb, in
#                         Wine's own desktop: the robot walks the wizard and a
#                         screenshot of each page is saved; their paths are printed
#
# Builds first when needed (./setup.sh on a fresh machine).
set -euo pipefail
cd "$(dirname "$0")"
source tests/e2e/lib.sh
source tests/e2e/show_installation.sh

headless=false
case "${1:-}" in
  --headless) headless=true ;;
  "") [ -n "${DISPLAY:-}" ] || headless=true ;;
  *) e2e_fail "usage: ./run.sh [--headless]" ;;
esac

build=${TARN_WINDOWS_BUILD:-$e2e_root/build/windows}
program=$build/setup/SetupProg.exe
robot=$build/tests/e2e/robot.exe
work=$e2e_root/build/run
prefix=$work/wineprefix
shots=$work/screenshots

if [ ! -f "$build/build.ninja" ]; then
  ./setup.sh
else
  ./setup.sh --deps
  cmake --build "$build" --target SetupProg robot
fi

echo "run: a fresh Wine prefix in $prefix"
e2e_drop_prefix "$prefix"
rm -rf "$work"
mkdir -p "$work"

if ! $headless; then
  e2e_make_prefix "$prefix"
  # On a real desktop the window manager gives the windows their frames.
  e2e_wine "$prefix" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
  e2e_wine "$prefix" "$program" || true
  show_installation "$prefix"
  echo "run: the prefix stays in $prefix"
  exit 0
fi

# Headless: a screen of exactly Wine's desktop, so that a screenshot of the
# screen is a screenshot of the desktop, title bars included.
unset DISPLAY
e2e_display 1024x768
e2e_make_prefix "$prefix"
e2e_at_exit "WINEPREFIX='$prefix' wineserver -k 2>/dev/null"
e2e_wine "$prefix" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
e2e_wine "$prefix" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
mkdir -p "$shots"

# Runs the robot steps read from stdin in one robot process.
walk() {
  cat >"$work/steps.robot"
  e2e_wine "$prefix" "$robot" -f "$(e2e_winpath "$work/steps.robot")" >>"$work/robot.log" 2>&1 ||
    e2e_fail "run: the robot failed; $work/robot.log says:$(echo; tail -n 30 "$work/robot.log")"
}

# Saves the screen as $shots/NAME.png once the last step has been painted.
shot() {
  sleep 0.5
  e2e_screenshot "$shots/$1.png"
  echo "run: screenshot $shots/$1.png"
}

e2e_start "$prefix" "$work/program.log" "$program"
walk <<'EOF'
window "Tarnlink Setup"
window "Tarnlink"
expect "&Next >>" visible
EOF
shot 1-welcome

walk <<'EOF'
window "Tarnlink"
click "&Cancel"
window "Confirm"
EOF
shot 2-cancel-question

walk <<'EOF'
confirm no "Are you sure you want to cancel Setup?"
window "Tarnlink"
click "&Next >>"
expect "&Browse" visible
EOF
shot 3-destination

walk <<'EOF'
window "Tarnlink"
click "&Browse"
window "Browse"
expect-text Edit#1 "C:\\Program Files\\Tarnlink"
EOF
shot 4-browse

walk <<'EOF'
window "Browse"
click "Ca&ncel"
wait-gone "Browse"
window "Tarnlink"
click "&Next >>"
window "Confirm"
EOF
shot 5-create-directory

walk <<'EOF'
confirm yes
window "Confirm"
expect "&Yes" visible
EOF
shot 6-backup

# The installation runs after this answer. It is over in a moment, so the
# close request is posted at once: the run asks the close question at its
# first pause, with the progress window in view, and goes on after No.
walk <<'EOF'
confirm no "Do you want to backup replaced files ?"
window "Tarnlink Setup"
close
timeout 60
window "Confirm"
move 380,480
window "Setup"
expect "&Cancel" visible
EOF
shot 7-progress

walk <<'EOF'
window "Confirm"
confirm no "Are you sure you want to cancel Setup?"
timeout 120
window "Tarnlink"
expect "Click Finish to complete Setup." visible
EOF
shot 8-finish

walk <<'EOF'
window "Tarnlink"
click "Finish"
wait-exit SetupProg.exe
EOF
e2e_wait_pid "$e2e_pid" 15 || e2e_fail "run: the program did not end"
echo "run: the program ended with status $e2e_status; the prefix stays in $prefix"

show_installation "$prefix"
