#!/usr/bin/env bash
# Makes the setup program of a product from its description:
#   ./package.sh path/to/product.ini
# builds build/package/ID/setup/SetupProg.exe (ID: the product's name in lower
# case, letters and digits), with its uninstaller and archive beside it in
# build/package/ID/products/ID/. A mistake in the description stops the build
# with a message naming the file, the line and the key. The description's
# keys are shown in product/tarnlink/product.ini (Tarnlink's) and
# product/samples/quillnote/product.ini (a few files).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: ./package.sh path/to/product.ini" >&2; exit 2; }
[ -f "$1" ] || { echo "package: $1: no such description" >&2; exit 2; }
description=$(realpath "$1")
cd "$(dirname "$0")"
./setup.sh --deps
name=$(sed -n 's/^[[:space:]]*Name[[:space:]]*=[[:space:]]*\([^;#]*\).*/\1/p' "$description" | head -1)
id=$(tr -cd '[:alnum:]' <<<"$name" | tr '[:upper:]' '[:lower:]')
[ -n "$id" ] || id=product
build=build/package/$id
mkdir -p build/package
cmake --preset windows -B "$build" -DTARN_PRODUCT_DESCRIPTION="$description" -DTARN_TESTS=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" --target SetupProg -j "$(nproc)"
setup=$build/setup/SetupProg.exe
echo "package: $(realpath "$setup")"
# What the setup program weighs: the whole file, the product's archive that
# it carries, and the program itself (the rest).
archive=$(ls "$build"/products/*/product.arc)
total=$(stat -c %s "$setup") packed=$(stat -c %s "$archive")
printf 'package: %d bytes: the archive %d, the program %d\n' "$total" "$packed" $((total - packed))
