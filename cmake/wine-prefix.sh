#!/usr/bin/env bash
# Makes a fresh Wine prefix at $1 for tests: no Mono or Gecko offers, no .desktop
# files written into the home, and unmanaged windows so that hiding a window under
# Xvfb without a window manager does not stall for seconds.
set -euo pipefail
# Wine names Unix files in the locale's character set: a UTF-8 one, so that
# names outside ASCII mean the same on both sides.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
mkdir -p "$(dirname "$1")"
prefix=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
rm -rf "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=${TARN_WINE_HOME:-$prefix.home}
mkdir -p "$HOME"
wineboot -i >/dev/null 2>&1 || { echo "wine-prefix: wineboot failed for $prefix" >&2; exit 1; }
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w
