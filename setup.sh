#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine: installs what is missing with apt-get
# (sudo when not root), then configures and builds every preset.
#   ./setup.sh            install, configure, build
#   ./setup.sh --deps     install only
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build git pkg-config
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  # the runtime of the win32 thread model, for the shipped programs that start no thread
  g++-mingw-w64-x86-64-win32
  wine wine64 xvfb x11-utils xdotool imagemagick
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  gzip pigz bc valgrind
  # the installer benchmark builds NSIS installers of the same files
  nsis
  # the end-to-end tests are a pytest suite
  python3-pytest
  # the winget manifest's tests read it back (YAML)
  python3-yaml
  # references of the benchmarks: libdeflate and zlib in-process, libdeflate's gzip
  libdeflate-dev libdeflate-tools zlib1g-dev
  # the LHA archivers that write what tcompress reads and read what it writes
  # (tests, benchmark)
  lhasa jlha-utils libarchive-tools
  # the benchmark corpus is built from these packages' files
  libstdc++-12-dev manpages-dev locales fonts-dejavu-core
  # the dialog face where MS Sans Serif is missing (DejaVu Sans Condensed)
  fonts-dejavu-extra
  # a face with Japanese glyphs for the Japanese wizard (the smallest one);
  # the end-to-end tier compiles the locales it runs in from the locales
  # package's sources (localedef)
  fonts-vlgothic
  # the signing test signs and verifies programs with a certificate of its own
  osslsigncode openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[ "${1:-}" = "--deps" ] && exit 0

jobs=$(nproc)
for preset in native native-sanitize windows fuzz; do
  echo "setup: building preset $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
