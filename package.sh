#!/usr/bin/env bash
# Makes the setup program of a product from its description:
#   ./package.sh [--sign COMMAND] [--check] path/to/product.ini
# builds build/package/ID/VERSION/OUTPUTNAME (ID: the product's name in
# lower case, its ASCII letters and digits; OUTPUTNAME: the description's
# OutputName, Setup-Name-Version.exe unless it says otherwise), so that
# every product and version has a file of its own; the build tree is
# build/package/ID/build. A mistake in the description stops it with one
# line naming the file, the line and the key.
#
# --sign COMMAND (or Sign in the description) signs every program before it
# goes into the archive (the product's programs, its uninstaller) and then
# the setup program itself: the shell runs COMMAND with the file's path
# added as its last argument, and the file must be signed in place.
# Beside the program it writes its winget installer manifest,
# WINGETID.installer.yaml (README: "A winget manifest").
# --check only reads the description and says where the program would go.
# The description's keys are listed in the README ("Make a setup for your
# product") and shown in product/tarnlink/product.ini (Tarnlink's) and
# product/samples/quillnote/product.ini (a few files).
set -euo pipefail
usage() {
  echo "usage: ./package.sh [--sign COMMAND] [--check] path/to/product.ini" >&2
  exit 2
}
check=0 sign="" sign_given=0
while [ $# -gt 0 ]; do
  case $1 in
    --sign) [ $# -ge 2 ] || usage; sign=$2 sign_given=1; shift 2 ;;
    --sign=*) sign=${1#--sign=} sign_given=1; shift ;;
    --check) check=1; shift ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || usage
[ -f "$1" ] || { echo "package: $1: no such description" >&2; exit 2; }
[ $sign_given -eq 0 ] || [ -n "$sign" ] || { echo "package: --sign needs a command" >&2; exit 2; }
root=$(cd "$(dirname "$0")" && pwd)
[ $check -eq 1 ] || "$root/setup.sh" --deps

# The description is read first on its own, so that a mistake is one line
# (named as the packager gave the path) rather than the build tool's report.
facts=$(mktemp) errors=$(mktemp)
trap 'rm -f "$facts" "$errors"' EXIT
if ! cmake -DINI="$1" -DOUT="$facts" -P "$root/cmake/product_description.cmake" 2>"$errors"; then
  mistake=$(sed '/^CMake Error at /,$d' "$errors")
  if [ -n "$mistake" ]; then echo "$mistake" >&2; else cat "$errors" >&2; fi
  exit 1
fi
fact() { sed -n "s/^$1=//p" "$facts"; }
[ $sign_given -eq 1 ] || sign=$(fact Sign)
description=$(realpath "$1")
cd "$root"
product=build/package/$(fact ID)
build=$product/build
output=$product/$(fact Version)/$(fact OutputName)
if [ $check -eq 1 ]; then
  echo "package: $1 reads well; the setup program will be $root/$output"
  exit 0
fi

mkdir -p "$build"
cmake --preset windows -B "$build" -DTARN_PRODUCT_DESCRIPTION="$description" -DTARN_SIGN_COMMAND="$sign" \
  -DTARN_TESTS=OFF >"$product/configure.log" 2>&1 || { cat "$product/configure.log" >&2; exit 1; }
cmake --build "$build" --target SetupProg -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The setup program under its own name, signed before it takes that name,
# so that a failed signing leaves no unsigned program behind.
mkdir -p "$(dirname "$output")"
part=$(dirname "$output")/.$(basename "$output")
cp "$build/setup/SetupProg.exe" "$part"
if [ -n "$sign" ]; then
  sh -c "$sign \"\$1\"" sign "$part" ||
    { rm -f "$part"; echo "package: the signing command failed on the setup program" >&2; exit 1; }
fi
mv "$part" "$output"
setup=$output
echo "package: $(realpath "$setup")"
# The winget manifest beside it, with the finished program's SHA-256.
cmake -DINI="$description" -DSETUP="$(realpath "$setup")" -DOUT="$(realpath "$(dirname "$setup")")" \
  -P cmake/winget_manifest.cmake
# What the setup program weighs: the whole file, the product's archive that
# it carries, and the program itself (the rest).
archive=$(ls "$build"/products/*/product.arc)
total=$(stat -c %s "$setup") packed=$(stat -c %s "$archive")
printf 'package: %s: %d bytes: the archive %d, the program %d\n' "$(basename "$setup")" "$total" "$packed" $((total - packed))
