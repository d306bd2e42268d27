#!/usr/bin/env bash
# The winget manifest that cmake/winget_manifest.cmake writes for a setup
# program, read back as YAML: what each description gives (identifier,
# address, lowest Windows, a name with a quotation mark), the program's
# SHA-256, the setup's exit statuses each with a response, and a status
# without one refused by name. Each row a copy of Tarnlink's description
# with lines changed, a few bytes standing for the setup program.
#   winget_manifest_test.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
good=$src/product/tarnlink/product.ini
mkdir -p "$work/product/tarnlink" "$work/product/icons" "$work/out" "$work/cmake"
cp -r "$src/product/payload" "$work/product/"
cp "$src/product/icons/"*.ico "$work/product/icons/"
cp "$src/product/exit_status.h" "$work/product/"
cp "$src/cmake/winget_manifest.cmake" "$src/cmake/product_description.cmake" "$work/cmake/"
ini=$work/product/tarnlink/product.ini
setup=$work/Setup.exe
printf 'MZ a setup program' >"$setup"

failures=0
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }
# row: what | sed expression applied to the description | the manifest's file name | Python checks of m (the manifest)
written() {
  local what=$1 edit=$2 name=$3 checks=$4
  sed "$edit" "$good" >"$ini"
  rm -f "$work/out/"*
  if ! cmake -DINI="$ini" -DSETUP="$setup" -DOUT="$work/out" -P "$work/cmake/winget_manifest.cmake" \
    >"$work/stdout" 2>"$work/stderr"; then
    fail "$what: not written:"; cat "$work/stderr"; return
  fi
  grep -qxF "package: the winget manifest: $work/out/$name" "$work/stdout" ||
    { fail "$what: no line naming $name:"; cat "$work/stdout"; return; }
  if ! python3 - "$work/out/$name" "$setup" "$work/product/exit_status.h" "$work/stderr" <<PY; then
import hashlib, re, sys, yaml
m = yaml.safe_load(open(sys.argv[1], encoding="utf-8"))
sha = hashlib.sha256(open(sys.argv[2], "rb").read()).hexdigest().upper()
header = open(sys.argv[3]).read().split("// The uninstaller")[0]
statuses = {int(n) for n in re.findall(r"^inline constexpr int kExit\w+ = (\d+);", header, re.M)} - {0}
said = open(sys.argv[4]).read()
installers = m["Installers"]
installer = installers[0]
assert all(i["InstallerSha256"] == sha for i in installers), installers
assert {c["InstallerReturnCode"] for c in m["ExpectedReturnCodes"]} == statuses, m["ExpectedReturnCodes"]
assert (m["ManifestType"], m["ManifestVersion"], m["InstallerType"]) == ("installer", "1.6.0", "exe"), m
$checks
PY
    fail "$what"; cat "$work/out/$name"; return
  fi
  echo "ok: $what"
}

written "Tarnlink's own description" '' Halyard.Tarnlink.installer.yaml '
assert m["PackageIdentifier"] == "Halyard.Tarnlink" and m["PackageVersion"] == "2.51", m
assert m["ProductCode"] == "Tarnlink" and m["AppsAndFeaturesEntries"][0]["Publisher"] == "Halyard", m
assert "MinimumOSVersion" not in m, m
assert [(i["Architecture"], i["Scope"], i["InstallerSwitches"]) for i in installers] == [
    ("x64", "machine", {"Custom": "/ALLUSERS"}), ("x64", "user", {"Custom": "/CURRENTUSER"})], installers
assert installer["InstallerUrl"] == "https://example.invalid/give-InstallerUrl-in-the-product-description"
assert "the winget manifest has no InstallerUrl" in said, said
assert m["InstallerSwitches"] == {"Silent": "/S", "SilentWithProgress": "/SILENT", "Log": "/LOG=\"<LOGPATH>\"", "InstallLocation": "/D=<INSTALLPATH>"}
assert m["UpgradeBehavior"] == "install"
assert {c["InstallerReturnCode"]: c["ReturnResponse"] for c in m["ExpectedReturnCodes"]}[1638] == "downgrade"'
written "an identifier, an address and a lowest Windows of its own" \
  's/^; WingetId = .*/WingetId = Halyard.Tarnlink.Classic/; s|^; InstallerUrl = .*|InstallerUrl = https://example.com/get/Setup-Tarnlink-2.51.exe|; s/^; MinWindows = .*/MinWindows = 10.0.19041/' \
  Halyard.Tarnlink.Classic.installer.yaml '
assert m["PackageIdentifier"] == "Halyard.Tarnlink.Classic", m
assert installer["InstallerUrl"] == "https://example.com/get/Setup-Tarnlink-2.51.exe", installer
assert m["MinimumOSVersion"] == "10.0.19041.0", m
assert "InstallerUrl" not in said, said'
written "a product for the whole machine alone" 's/^Scope = .*/Scope = machine/' Halyard.Tarnlink.installer.yaml '
assert [(i["Scope"], "InstallerSwitches" in i) for i in installers] == [("machine", False)], installers'
written "a lowest Windows of two parts" 's/^; MinWindows = .*/MinWindows = 6.1/' Halyard.Tarnlink.installer.yaml '
assert m["MinimumOSVersion"] == "6.1.0.0", m'
written "names with quotation marks and letters outside ASCII" \
  "s/^Name = Tarnlink.*/Name = Tarn's Link/; s/^Publisher = Halyard.*/Publisher = Müller's \& Söhne: Ltd/" \
  MllersShneLtd.TarnsLink.installer.yaml '
assert m["ProductCode"] == "Tarn'"'"'s Link", m
assert m["AppsAndFeaturesEntries"][0]["Publisher"] == "Müller'"'"'s & Söhne: Ltd", m'

# A status of the setup program that has no winget response stops it.
sed -i 's|^inline constexpr int kExitInvalidCommandLine = 1639;|&\ninline constexpr int kExitSomethingNew = 42;|' "$work/product/exit_status.h"
cp "$good" "$ini"
if cmake -DINI="$ini" -DSETUP="$setup" -DOUT="$work/out" -P "$work/cmake/winget_manifest.cmake" >/dev/null 2>"$work/stderr"; then
  fail "a status without a response: written"
elif ! tr -s ' \n' '  ' <"$work/stderr" | grep -qF "the setup program's exit status kExitSomethingNew (42) has no winget response"; then
  fail "a status without a response: not named:"; cat "$work/stderr"
else
  echo "ok: a status without a response"
fi
[ $failures -eq 0 ] || { echo "$failures rows did not hold"; exit 1; }
