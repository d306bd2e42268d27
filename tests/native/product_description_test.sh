#!/usr/bin/env bash
# A product description with each kind of mistake stops the build with a
# message naming the file, the line and the key: one row a mistake, each a
# copy of Tarnlink's description with one line changed, read as the build
# reads it (cmake/product_description.cmake in script mode).
#   product_description_test.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
good=$src/product/tarnlink/product.ini
mkdir -p "$work/product/tarnlink" "$work/product/icons"
cp -r "$src/product/payload" "$work/product/"
cp "$src/product/icons/"*.ico "$work/product/icons/"
cat >"$work/read.cmake" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
include(${SRC}/cmake/product_description.cmake)
tarn_read_product_description(${INI} P)
message(STATUS "read ${P_Name} ${P_Version}")
CMAKE

failures=0
# row: what | sed expression applied to the good description | the message expected
check() {
  local what=$1 edit=$2 want=$3 ini=$work/product/tarnlink/product.ini out
  sed "$edit" "$good" >"$ini"
  # CMake wraps its messages: the words are compared, not the lines.
  if out=$(cmake -DSRC="$src" -DINI="$ini" -P "$work/read.cmake" 2>&1 | tr '\n' ' ' | tr -s ' '; exit "${PIPESTATUS[0]}"); then
    echo "FAILED: $what: the description was taken"; failures=$((failures + 1)); return
  fi
  if ! grep -qF -- "$want" <<<"$out"; then
    echo "FAILED: $what: expected \"$want\", got:"; echo "$out"; failures=$((failures + 1)); return
  fi
  echo "ok: $what"
}
line_of() { grep -n "$1" "$good" | head -1 | cut -d: -f1; }
p=$work/product/tarnlink/product.ini

cp "$good" "$p"
cmake -DSRC="$src" -DINI="$p" -P "$work/read.cmake" | grep -q "read Tarnlink 2.51" ||
  { echo "FAILED: Tarnlink's own description does not read"; failures=$((failures + 1)); }
check "an unknown key" 's/^Publisher = /Publisherr = /' "$p:$(line_of '^Publisher = '): key Publisherr is not known in [Product]"
check "an unknown section" 's/^\[Icons\]/[Icon]/' "$p:$(line_of '^\[Icons\]'): unknown section [Icon]"
check "a missing key" '/^Program = /d' "$p: key Program is missing from [Product]"
check "a key given twice" 's/^Method = lzh.*/Method = lzh\nMethod = lh5/' "key Method is given twice in [Product]"
check "a missing file" 's/^File = README.TXT/File = README.MISSING/' "$p:$(line_of '^File = README.TXT'): key File: the file"
check "a missing folder" 's|^Folder = ../payload.*|Folder = ../nowhere|' "$p:$(line_of '^Folder = '): key Folder: the folder"
check "a missing icon" 's|^Setup = ../icons/setup.ico|Setup = ../icons/none.ico|' "$p:$(line_of '^Setup = '): key Setup: the file"
check "a version that is none" 's/^Version = 2.51.*/Version = two/' "$p:$(line_of '^Version = '): key Version: \"two\" is not a version"
check "a relative destination" 's/^Destination = .*/Destination = Program Files\\Tarnlink/' "$p:$(line_of '^Destination = '): key Destination: \"Program Files\\Tarnlink\" is not a full path on a drive"
check "an unknown method" 's/^Method = lzh.*/Method = zip/' "$p:$(line_of '^Method = '): key Method: \"zip\" is not a method"
check "neither yes nor no" 's/^Desktop = yes/Desktop = maybe/' "$p:$(line_of '^Desktop = '): key Desktop: \"maybe\" is neither yes nor no"
check "an uninstaller that is no program" 's/^Uninstaller = untarn.exe.*/Uninstaller = untarn.bat/' "$p:$(line_of '^Uninstaller = untarn'): key Uninstaller: \"untarn.bat\" is not the name of a program"
check "no uninstaller in the archive" '/^File = uninstaller/d' "$p: key File: the archive must hold the uninstaller"
check "the program not among the files" 's/^Program = Tarnlink.exe.*/Program = Other.exe/' "$p:$(line_of '^Program = '): key Program: Other.exe is not one of the files"
check "a file twice" 's/^File = WHATSNEW.TXT/File = README.TXT/' "$p:$(line_of '^File = WHATSNEW.TXT'): key File: README.TXT is in the archive twice"
check "a file outside the folder" 's|^File = WHATSNEW.TXT|File = ../tarnlink/product.ini|' "$p:$(line_of '^File = WHATSNEW.TXT'): key File: \"../tarnlink/product.ini\" must be a path below the folder"
check "a line that is no key" 's/^Name = Tarnlink.*/Name Tarnlink/' "$p:$(line_of '^Name = '): not a \"Key = value\" line"
check "credentials asked without a firm" 's/^Ask = no.*/Ask = yes/; /^Firm = /d' "[Credentials] Ask = yes needs Key and Firm"
check "a key outside HKEY_CURRENT_USER\\Software" 's/^Key = Software\\Halyard.*/Key = System\\Halyard/' "$p:$(line_of '^Key = '): key Key: \"System\\Halyard\" is not a key below"
[ $failures -eq 0 ] || { echo "$failures mistakes were not stopped as they should be"; exit 1; }
