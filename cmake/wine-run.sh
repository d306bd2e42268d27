#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix of the build tree (never the
# user's own). WINEPREFIX may be set by the caller; otherwise build/windows/wineprefix.
set -euo pipefail
# Wine names Unix files in the locale's character set: a UTF-8 one, so that
# names outside ASCII mean the same on both sides.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
# The prefix's Desktop folder links to $HOME: give the prefix a home of its own.
export HOME=${TARN_WINE_HOME:-$WINEPREFIX.home}
mkdir -p "$HOME"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$here/cmake/wine-prefix.sh" "$WINEPREFIX"
fi
exec wine "$@"
