# Shell helpers for running the Windows programs under Wine from outside: a
# display, fresh Wine prefixes, a program started in the background, the robot,
# screenshots, and cleanup on every way out. Sourced by the root run.sh and by
# test.sh (the end-to-end suite has the same in Python, tests/e2e/harness/);
# the caller sets `set -euo pipefail`.

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Cleanup actions, run last first when the shell exits for any reason.
e2e_cleanups=()
e2e_at_exit() { e2e_cleanups+=("$1"); }
e2e_run_cleanups() {
  local i
  for ((i = ${#e2e_cleanups[@]} - 1; i >= 0; i--)); do eval "${e2e_cleanups[i]}" || true; done
  e2e_cleanups=()
}
trap e2e_run_cleanups EXIT
trap 'exit 130' INT TERM

e2e_fail() {
  echo "$*" >&2
  exit 1
}

# Uses the caller's display, or starts a private Xvfb of the given size.
e2e_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local size=${1:-1280x1024} n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  local pid=$!
  e2e_at_exit "kill $pid 2>/dev/null"
  export DISPLAY=:$n
  for _ in $(seq 100); do
    xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  e2e_fail "e2e: could not start Xvfb on $DISPLAY"
}

# Real key presses for the robot's "press" steps: the robot leaves the keys,
# in xdotool's names, in a file DIR/*.keys; this types them on the display
# (to the window that has the focus, as a keyboard would) and removes the
# file. The robot finds DIR through TARN_ROBOT_KEYS. e2e_start_typist DIR
e2e_start_typist() {
  local dir=$1
  mkdir -p "$dir"
  (
    while :; do
      for f in "$dir"/*.keys; do
        [ -e "$f" ] || continue
        # shellcheck disable=SC2046  # one key name a word
        xdotool key --delay 30 $(cat "$f") || echo "e2e: xdotool could not type $(cat "$f")" >&2
        sleep 0.2  # the program handles the keys before the robot looks
        rm -f "$f"
      done
      sleep 0.05
    done
  ) &
  e2e_at_exit "kill $! 2>/dev/null"
  TARN_ROBOT_KEYS=$(e2e_winpath "$dir")
  export TARN_ROBOT_KEYS
}

# A fresh Wine prefix at $1 (with its own home beside it, $1.home). wineboot
# has been seen to fail now and then on a busy machine, so it gets a second try.
e2e_make_prefix() {
  "$e2e_root/cmake/wine-prefix.sh" "$1" 2>/dev/null && return 0
  echo "e2e: making the Wine prefix $1 failed; trying once more" >&2
  e2e_drop_prefix "$1"
  "$e2e_root/cmake/wine-prefix.sh" "$1"
}

# Stops the prefix's Wine processes and deletes the prefix and its home.
e2e_drop_prefix() {
  WINEPREFIX=$1 wineserver -k 2>/dev/null || true
  rm -rf "$1" "$1.home"
}

# Runs a Windows program in prefix $1 and waits for it: e2e_wine PREFIX EXE ARGS...
e2e_wine() {
  local prefix=$1
  shift
  WINEPREFIX=$prefix "$e2e_root/cmake/wine-run.sh" "$@"
}

# Starts a Windows program in prefix $1 in the background, its output into $2;
# the process id is left in e2e_pid.
e2e_start() {
  local prefix=$1 log=$2
  shift 2
  e2e_wine "$prefix" "$@" >"$log" 2>&1 &
  e2e_pid=$!
}

# Waits up to $2 seconds for process $1 to end; returns 1 if it still runs.
# Its exit status is left in e2e_status.
e2e_wait_pid() {
  local pid=$1 deadline=$((SECONDS + $2))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
  e2e_status=0
  wait "$pid" || e2e_status=$?
}

# The Windows path (drive Z:, the Unix root) of a Unix path.
e2e_winpath() {
  local path
  path=$(realpath -m "$1")
  path=${path//\//\\}
  echo "Z:$path"
}

# A PNG of the whole screen: e2e_screenshot FILE [IMPORT OPTIONS...]
e2e_screenshot() {
  local file=$1
  shift
  import -display "$DISPLAY" -window root "$@" "$file"
}
