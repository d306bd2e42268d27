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
# The conditions on the machine and the winget manifest's keys.
accept "a lowest Windows version" 's/^; MinWindows = .*/MinWindows = 10.0/' "Name=Tarnlink"
accept "a lowest Windows version with its build" 's/^; MinWindows = .*/MinWindows = 10.0.19041/' "Name=Tarnlink"
accept "a 64-bit Windows" 's/^; Requires64Bit = .*/Requires64Bit = yes/' "Name=Tarnlink"
accept "the winget identifier by default" '' "WingetId=Halyard.Tarnlink"
accept "the winget identifier of a name outside ASCII" 's/^Name = Tarnlink.*/Name = Kieselrechner Grüße/' "WingetId=Halyard.KieselrechnerGre"
accept "a winget identifier of its own" 's/^; WingetId = .*/WingetId = Halyard.Tarnlink.Classic/' "WingetId=Halyard.Tarnlink.Classic"
accept "an installer address" 's|^; InstallerUrl = .*|InstallerUrl = https://example.com/Setup-Tarnlink-2.51.exe|' "Name=Tarnlink"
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
check "a Windows version of one part" 's/^; MinWindows = .*/MinWindows = 10/' "$p:$(line_of '^; MinWindows = '): key MinWindows: \"10\" is not a Windows version (major.minor or major.minor.build, such as 10.0)"
check "a Windows version of four parts" 's/^; MinWindows = .*/MinWindows = 10.0.1.2/' "$p:$(line_of '^; MinWindows = '): key MinWindows: \"10.0.1.2\" is not a Windows version"
check "a Windows version part above 65535" 's/^; MinWindows = .*/MinWindows = 10.0.70000/' "$p:$(line_of '^; MinWindows = '): key MinWindows: \"10.0.70000\": 70000 is above 65535"
check "a 64-bit condition neither yes nor no" 's/^; Requires64Bit = .*/Requires64Bit = x64/' "$p:$(line_of '^; Requires64Bit = '): key Requires64Bit: \"x64\" is neither yes nor no"
check "an installer address that is not http" 's|^; InstallerUrl = .*|InstallerUrl = ftp://example.com/setup.exe|' "$p:$(line_of '^; InstallerUrl = '): key InstallerUrl: \"ftp://example.com/setup.exe\" is not an http or https address without blanks"
check "an installer address with a blank" 's|^; InstallerUrl = .*|InstallerUrl = https://example.com/my setup.exe|' "$p:$(line_of '^; InstallerUrl = '): key InstallerUrl: \"https://example.com/my setup.exe\" is not an http or https address"
check "a winget identifier of one part" 's/^; WingetId = .*/WingetId = Tarnlink/' "$p:$(line_of '^; WingetId = '): key WingetId: \"Tarnlink\" is not a winget identifier (Publisher.Name: two to eight parts of up to 32 characters, no blanks)"
check "a winget identifier with a blank" 's/^; WingetId = .*/WingetId = Hal yard.Tarnlink/' "$p:$(line_of '^; WingetId = '): key WingetId: \"Hal yard.Tarnlink\" is not a winget identifier"
check "a winget identifier with an empty part" 's/^; WingetId = .*/WingetId = Halyard..Tarnlink/' "$p:$(line_of '^; WingetId = '): key WingetId: \"Halyard..Tarnlink\" is not a winget identifier"
check "a winget identifier part of 33 characters" 's/^; WingetId = .*/WingetId = Halyard.TarnlinkTarnlinkTarnlinkTarnlinkX/' "$p:$(line_of '^; WingetId = '): key WingetId: \"Halyard.TarnlinkTarnlinkTarnlinkTarnlinkX\" is not a winget identifier"
# The repeated sections and the license: each appended to the description,
# its first line at line $end + 1.
end=$(wc -l <"$good")
assoc='$s/$/\n[Association]\nExtension = .tlk\nDescription = Tarnlink site\nCommand = "{app}\\Tarnlink.exe" "%1"/'
value='$s/$/\n[Registry]\nRoot = HKCU\nKey = Software\\Halyard\\Tarnlink\nName = Sites\nData = {app}\\SITES.INI/'
printf 'The terms.\n' >"$work/product/tarnlink/LICENSE.TXT"
accept "an association" "$assoc" "Name=Tarnlink"
accept "a registry value" "$value" "Name=Tarnlink"
accept "two associations and a DWORD" "$assoc;"'$s/$/\n[Association]\nExtension = .tls\nDescription = Tarnlink list\nIcon = Tarnlink.exe,1\nCommand = "{app}\\Tarnlink.exe" \/open "%1"\n[Registry]\nRoot = HKLM\nKey = Software\\Halyard\\Tarnlink\nType = REG_DWORD\nData = 0xFFFFFFFF/' "Name=Tarnlink"
accept "a license" '/^Method = /a License = LICENSE.TXT' "Name=Tarnlink"
check "a license file missing" '/^Method = /a License = LICENCE.TXT' "$p:$(($(line_of '^Method = ') + 1)): key License: the file"
check "an association without its command" "${assoc%\\nCommand*}/" "$p:$((end + 1)): key Command: missing from [Association]"
check "an association without its extension" '$s/$/\n[Association]\nDescription = Tarnlink site\nCommand = "{app}\\Tarnlink.exe" "%1"/' "$p:$((end + 1)): key Extension: missing from [Association]"
check "an extension without its dot" "${assoc/.tlk/tlk}" "$p:$((end + 2)): key Extension: \"tlk\" is not a file name extension"
check "an open command without a quoted %1" "${assoc/\"%1\"/%1}" "$p:$((end + 4)): key Command: the open command must pass the file as \"%1\", in quotation marks"
check "an icon that is not one of the files" "${assoc/Description/Icon = Other.exe,0\\nDescription}" "$p:$((end + 3)): key Icon: Other.exe is not one of the files"
check "an icon without its index" "${assoc/Description/Icon = Tarnlink.exe\\nDescription}" "$p:$((end + 3)): key Icon: \"Tarnlink.exe\" is not a file and an icon's index"
check "an extension twice" "$assoc;$assoc" "$p:$((end + 6)): [Association]: the same Association as an earlier one"
check "a machine's value in a product for the user alone" "s/^Scope = .*/Scope = user/;${value/HKCU/HKLM}" "$p:$((end + 2)): key Root: HKLM is the machine's, which a product installed for the user alone (Scope = user) cannot write"
check "a bad root" "${value/HKCU/HKCR}" "$p:$((end + 2)): key Root: \"HKCR\" is not a root the setup writes (HKLM or HKCU)"
check "a bad type" "${value/Name = Sites/Type = REG_BINARY}" "$p:$((end + 4)): key Type: \"REG_BINARY\" is not a type the setup writes (REG_SZ, REG_DWORD or REG_EXPAND_SZ)"
check "a DWORD that is not a number" "${value/Name = Sites/Type = REG_DWORD}" "$p:$((end + 5)): key Data: \"{app}\\SITES.INI\" is not a number for a REG_DWORD"
check "a DWORD above 32 bits" "${value/Name = Sites/Type = REG_DWORD}; s/{app}.*INI/4294967296/" "$p:$((end + 5)): key Data: \"4294967296\" is above 4294967295"
check "a DWORD far above 32 bits" "${value/Name = Sites/Type = REG_DWORD}; s/{app}.*INI/0x123456789abcdef0123/" "$p:$((end + 5)): key Data: \"0x123456789abcdef0123\" is above 4294967295"
check "a registry value without its data" "${value/\\nData = *INI/}" "$p:$((end + 1)): key Data: missing from [Registry]"
check "a registry value without its key" "${value/\\nKey = Software\\\\Halyard\\\\Tarnlink/}" "$p:$((end + 1)): key Key: missing from [Registry]"
check "a key outside Software" "${value/Software\\\\Halyard\\\\Tarnlink/System\\\\CurrentControlSet\\\\Services\\\\Tarnlink}" "$p:$((end + 3)): key Key: \"System\\CurrentControlSet\\Services\\Tarnlink\" is not a key below Software"
check "a key with an empty part" "${value/Halyard\\\\Tarnlink/Halyard\\\\\\\\Tarnlink}" "$p:$((end + 3)): key Key: \"Software\\Halyard\\\\Tarnlink\" is not a key below Software"
# A [Registry] row with the key as written in the description.
with_key() { printf '$s/$/\\n[Registry]\\nRoot = HKCU\\nKey = %s\\nData = x/' "${1//\\/\\\\}"; }
for refused in 'Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink|SOFTWARE\MICROSOFT\WINDOWS\CURRENTVERSION\UNINSTALL' \
               'classes\.txt|SOFTWARE\CLASSES' 'Policies\Microsoft|SOFTWARE\POLICIES' \
               'Microsoft\Windows NT\CurrentVersion\Winlogon|SOFTWARE\MICROSOFT\WINDOWS NT'; do
  key=Software\\${refused%%|*}
  check "a key that is not the packager's: below ${refused#*|}" "$(with_key "$key")" \
    "$p:$((end + 3)): key Key: \"$key\" is not a key a product's own values may go in (below ${refused#*|},"
done
check "the same value twice" "$value;$value" "$p:$((end + 6)): [Registry]: the same Registry as an earlier one"
# The product's own texts, per language: [Texts.CODE] with the keys of texts/text_id.h.
end=$(wc -l <"$good")
accept "a text of the product's own" '$a [Texts.de]\nNext = &Vor >' "TextsCount=1"
accept "texts in two languages, escapes" '$a [Texts.de]\nNext = &Vor >\n[Texts.JA]\nWelcome = %1 へ\\nようこそ C:\\\\' "TextsCount=2"
check "a language the programs do not have" '$a [Texts.ru]\nNext = x' "$p:$((end + 1)): unknown language [Texts.ru]: the languages are en, de, fr, es and ja"
check "a text key the programs do not have" '$a [Texts.de]\nNicht = x' "$p:$((end + 2)): key Nicht: not a text of the programs"
check "a text twice" '$a [Texts.de]\nNext = a\nNext = b' "$p:$((end + 3)): key Next: given twice in [Texts.de]"
check "a backslash that is no escape" '$a [Texts.fr]\nNext = C:\\x' "$p:$((end + 2)): key Next: a backslash in a text is"
check "a text line that is no key" '$a [Texts.es]\nSiguiente' "$p:$((end + 2)): not a \"Key = text\" line: Siguiente"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$good"; } >"$p"
refused "a description in UTF-16" "$p" "$p: the description is UTF-16; save it as UTF-8"
[ $failures -eq 0 ] || { echo "$failures rows did not hold"; exit 1; }
