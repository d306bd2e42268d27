#!/usr/bin/env bash
# A product description with each kind of mistake stops the build with one
# line naming the file, the line and the key, and one in UTF-8 (with a
# byte-order mark, Windows line ends, names outside ASCII) reads as meant:
# one row a case, each a copy of Tarnlink's description with one line
# changed, read as ./package.sh reads it (cmake/product_description.cmake in
# script mode).
#   product_description_test.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
good=$src/product/tarnlink/product.ini
mkdir -p "$work/product/tarnlink" "$work/product/icons"
cp -r "$src/product/payload" "$work/product/"
cp "$src/product/icons/"*.ico "$work/product/icons/"

failures=0
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }
# The packager's view: ./package.sh --check reads the description alone and
# reports a mistake in one line.
refused() {
  local what=$1 ini=$2 want=$3 out
  if out=$("$src/package.sh" --check "$ini" 2>&1 >/dev/null); then
    fail "$what: the description was taken"; return
  fi
  if [ "$(wc -l <<<"$out")" -ne 1 ] || ! grep -qF -- "$want" <<<"$out"; then
    fail "$what: expected the one line \"$want\", got:"; echo "$out"; return
  fi
  echo "ok: $what"
}
# row: what | sed expression applied to the good description | the message expected
check() {
  sed "$2" "$good" >"$p"
  refused "$1" "$p" "$3"
}
# row: what | sed expression | a fact the description must give (ID, Name, Version, OutputName, Sign)
accept() {
  local what=$1 edit=$2 want=$3
  sed "$edit" "$good" >"$p"
  if ! cmake -DINI="$p" -DOUT="$work/facts" -P "$src/cmake/product_description.cmake" >"$work/out" 2>&1; then
    fail "$what: refused:"; cat "$work/out"; return
  fi
  grep -qxF -- "$want" "$work/facts" || { fail "$what: expected $want among:"; cat "$work/facts"; return; }
  echo "ok: $what"
}
line_of() { grep -n "$1" "$good" | head -1 | cut -d: -f1; }
p=$work/product/tarnlink/product.ini
touch "$work/product/payload/Grüße.txt" "$work/product/payload/Über.txt"

accept "Tarnlink's own description" '' "Name=Tarnlink"
accept "the setup program's name by default" '' "OutputName=Setup-Tarnlink-2.51.exe"
accept "a name outside ASCII" 's/^Name = Tarnlink.*/Name = Kieselrechner Grüße/' "Name=Kieselrechner Grüße"
accept "the ID of a name outside ASCII" 's/^Name = Tarnlink.*/Name = Kieselrechner Grüße/' "ID=kieselrechnergre"
accept "a name without any ASCII letter" 's/^Name = Tarnlink.*/Name = 日本語/' "ID=product"
accept "a file named outside ASCII" 's/^File = WHATSNEW.TXT/File = Grüße.txt/' "Name=Tarnlink"
accept "a byte-order mark" '1s/^/\xef\xbb\xbf/' "Name=Tarnlink"
accept "Windows line ends" 's/$/\r/' "Version=2.51"
accept "an unmatched bracket in a text" 's/^Caption = .*/Caption = Tarnlink [beta/' "Version=2.51"
accept "an output name of its own" '/^Method = /a OutputName = Tarnlink Setup.exe' "OutputName=Tarnlink Setup.exe"
accept "a signing command, quotation marks and all" '/^Method = /a Sign = sh sign.sh --key "my key"' 'Sign=sh sign.sh --key "my key"'
accept "a four-part version" 's/^Version = 2.51.*/Version = 2.51.65535.0/' "Version=2.51.65535.0"
# Where ./package.sh puts the setup program: a folder per product and
# version, the program under its OutputName.
placed() {
  local what=$1 edit=$2 want=$3 out
  sed "$edit" "$good" >"$p"
  out=$("$src/package.sh" --check "$p" 2>&1) || { fail "$what: refused: $out"; return; }
  [ "$out" = "package: $p reads well; the setup program will be $src/build/package/$want" ] ||
    { fail "$what: expected build/package/$want, got: $out"; return; }
  echo "ok: $what"
}
placed "the setup program of a version" '' "tarnlink/2.51/Setup-Tarnlink-2.51.exe"
placed "the setup program of another version beside it" 's/^Version = 2.51.*/Version = 3.0/' "tarnlink/3.0/Setup-Tarnlink-3.0.exe"
placed "a setup program named in the description" '/^Method = /a OutputName = TarnlinkSetup.exe' "tarnlink/2.51/TarnlinkSetup.exe"
check "an unknown key" 's/^Publisher = /Publisherr = /' "$p:$(line_of '^Publisher = '): key Publisherr: not known in [Product]"
check "an unknown section" 's/^\[Icons\]/[Icon]/' "$p:$(line_of '^\[Icons\]'): unknown section [Icon]"
check "a missing key" '/^Program = /d' "$p:$(line_of '^\[Product\]'): key Program: missing from [Product]"
check "a key given twice" 's/^Method = lzh.*/Method = lzh\nMethod = lh5/' "$p:$(($(line_of '^Method = ') + 1)): key Method: given twice in [Product]"
check "a missing file" 's/^File = README.TXT/File = README.MISSING/' "$p:$(line_of '^File = README.TXT'): key File: the file"
check "a missing folder" 's|^Folder = ../payload.*|Folder = ../nowhere|' "$p:$(line_of '^Folder = '): key Folder: the folder"
check "a missing icon" 's|^Setup = ../icons/setup.ico|Setup = ../icons/none.ico|' "$p:$(line_of '^Setup = '): key Setup: the file"
check "a version that is none" 's/^Version = 2.51.*/Version = two/' "$p:$(line_of '^Version = '): key Version: \"two\" is not a version"
check "a version of five parts" 's/^Version = 2.51.*/Version = 1.2.3.4.5/' "$p:$(line_of '^Version = '): key Version: \"1.2.3.4.5\" has 5 parts; a Windows version holds four at most"
check "a version part above 65535" 's/^Version = 2.51.*/Version = 2.65536/' "$p:$(line_of '^Version = '): key Version: \"2.65536\": 65536 is above 65535"
check "a relative destination" 's/^Destination = .*/Destination = Program Files\\Tarnlink/' "$p:$(line_of '^Destination = '): key Destination: \"Program Files\\Tarnlink\" is not a full path on a drive"
check "an unknown method" 's/^Method = lzh.*/Method = zip/' "$p:$(line_of '^Method = '): key Method: \"zip\" is not a method"
check "an unknown scope" 's/^Scope = either.*/Scope = everyone/' "$p:$(line_of '^Scope = '): key Scope: \"everyone\" is not a scope (machine, user or either)"
check "neither yes nor no" 's/^Desktop = yes/Desktop = maybe/' "$p:$(line_of '^Desktop = '): key Desktop: \"maybe\" is neither yes nor no"
check "an uninstaller that is no program" 's/^Uninstaller = untarn.exe.*/Uninstaller = untarn.bat/' "$p:$(line_of '^Uninstaller = untarn'): key Uninstaller: \"untarn.bat\" is not the name of a program"
check "an output name that is no program" '/^Method = /a OutputName = setup.zip' "$p:$(($(line_of '^Method = ') + 1)): key OutputName: \"setup.zip\" is not the name of a program"
check "a name that makes no output name" 's/^Name = Tarnlink.*/Name = Tarn: Link/' "$p: key OutputName: the name \"Setup-Tarn: Link-2.51.exe\" made from Name is not a file name; give OutputName"
check "no uninstaller in the archive" '/^File = uninstaller/d' "$p: key File: the archive must hold the uninstaller (a line \"File = uninstaller\")"
check "the program not among the files" 's/^Program = Tarnlink.exe.*/Program = Other.exe/' "$p:$(line_of '^Program = '): key Program: Other.exe is not one of the files"
check "a file twice" 's/^File = WHATSNEW.TXT/File = README.TXT/' "$p:$(line_of '^File = WHATSNEW.TXT'): key File: README.TXT is in the archive twice"
check "names that differ in case" 's/^File = WHATSNEW.TXT/File = readme.txt/' "$p:$(line_of '^File = WHATSNEW.TXT'): key File: readme.txt and README.TXT (line $(line_of '^File = README.TXT')) are the same name on Windows, which ignores case"
check "names that differ in the case of a letter outside ASCII" 's/^File = WHATSNEW.TXT/File = Über.txt\nFile = über.txt/' "$p:$(($(line_of '^File = WHATSNEW.TXT') + 1)): key File: über.txt and Über.txt (line $(line_of '^File = WHATSNEW.TXT')) are the same name on Windows"
check "a file outside the folder" 's|^File = WHATSNEW.TXT|File = ../tarnlink/product.ini|' "$p:$(line_of '^File = WHATSNEW.TXT'): key File: \"../tarnlink/product.ini\" must be a path below the folder"
check "a file name with an unmatched bracket" 's|^File = WHATSNEW.TXT|File = notes[1.txt|' "$p:$(line_of '^File = WHATSNEW.TXT'): key File: \"notes[1.txt\": a name's \"[\" and \"]\" must come in pairs"
check "a line that is no key" 's/^Name = Tarnlink.*/Name Tarnlink/' "$p:$(line_of '^Name = '): not a \"Key = value\" line"
check "credentials asked without a firm" 's/^Ask = no.*/Ask = yes/; /^Firm = /d' "$p:$(line_of '^Ask = '): key Ask: yes needs Key and Firm in [Credentials]"
check "a key outside HKEY_CURRENT_USER\\Software" 's/^Key = Software\\Halyard.*/Key = System\\Halyard/' "$p:$(line_of '^Key = '): key Key: \"System\\Halyard\" is not a key below"
check "a byte that is not UTF-8" 's/^Publisher = Halyard/Publisher = Caf\xe9/' "$p:$(line_of '^Publisher = '): not UTF-8 text (save the description as UTF-8)"
check "a UTF-8 sequence cut short" 's/^Publisher = Halyard/Publisher = Gr\xc3e/' "$p:$(line_of '^Publisher = '): not UTF-8 text"
check "a control character" 's/^Publisher = Halyard/Publisher = Hal\x01yard/' "$p:$(line_of '^Publisher = '): a control character in the line"
check "a NUL byte" 's/^Publisher = Halyard/Publisher = Hal\x00yard/' "$p:$(line_of '^Publisher = '): a control character in the line"
check "a semicolon inside a value" 's/^Publisher = Halyard/Publisher = Hal;yard/' "$p:$(line_of '^Publisher = '): key Publisher: a value cannot hold \";\""
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$good"; } >"$p"
refused "a description in UTF-16" "$p" "$p: the description is UTF-16; save it as UTF-8"
[ $failures -eq 0 ] || { echo "$failures rows did not hold"; exit 1; }
