#!/usr/bin/env bash
# Builds the project's benchmark and test corpus (about 35 MB) from files of
# Debian packages that setup.sh installs, plus one generated file, the same
# bytes on every machine of the kind:
#   OUTDIR/files/NAME   the corpus files
#   OUTDIR/corpus.tar   all of them in one stream (a deterministic tar)
#   OUTDIR/SHA256SUMS   their checksums, compared with bench/corpus.sha256
# A file that does not match the committed checksum (another version of a
# package) is named and the run fails: the tests that compare output digests
# depend on these exact bytes.
#   bench/make_corpus.sh OUTDIR
set -euo pipefail
export LC_ALL=C TZ=UTC
umask 022

out=${1:?usage: make_corpus.sh OUTDIR}
expected=$(cd "$(dirname "$0")" && pwd)/corpus.sha256
mkdir -p "$out"
out=$(cd "$out" && pwd)
files=$out/files
rm -rf "$files" "$out/corpus.tar" "$out/SHA256SUMS"
mkdir -p "$files"

need() { [ -e "$1" ] || { echo "make_corpus: $1 is missing (package $2; ./setup.sh --deps installs it)" >&2; exit 1; }; }
tar_options=(--sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner --format=gnu
             --mode=u+rw,go-w,a+rX --no-acls --no-xattrs --no-selinux)

# A large executable, a shared library, a C++ header tree, man pages, licence
# texts, a repetitive table, a font, already-compressed data, zeros.
need /usr/bin/cmake cmake
cp /usr/bin/cmake "$files/cmake.elf"
so=/usr/lib/x86_64-linux-gnu/libstdc++.so.6.0.30
need $so libstdc++6
cp $so "$files/libstdc++.so"
need /usr/include/c++/12 libstdc++-12-dev
tar "${tar_options[@]}" -C /usr/include/c++ -cf "$files/cxx-headers.tar" 12
dpkg -L manpages-dev >/dev/null
dpkg -L manpages-dev | grep '\.gz$' | sort | while read -r m; do
  if [ -f "$m" ] && [ ! -L "$m" ]; then gzip -dc "$m"; fi
done >"$files/man2-3.roff"
find /usr/share/common-licenses -maxdepth 1 -type f | sort | xargs cat >"$files/licenses.txt"
need /usr/share/i18n/charmaps/UTF-8.gz locales
gzip -dc /usr/share/i18n/charmaps/UTF-8.gz >"$files/charmap-UTF-8.txt"
need /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf fonts-dejavu-core
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$files/DejaVuSans.ttf"
need /usr/share/doc/valgrind/valgrind_manual.ps.gz valgrind
cp /usr/share/doc/valgrind/valgrind_manual.ps.gz "$files/valgrind_manual.ps.gz"
head -c 1048576 /dev/zero >"$files/zeros.bin"

chmod 0644 "$files"/*
touch -d @0 "$files"/*
(cd "$files" && find . -type f -printf '%P\n' | sort | tar "${tar_options[@]}" -cf "$out/corpus.tar" -T -)
{
  (cd "$files" && find . -type f -printf '%P\n' | sort | xargs sha256sum)
  (cd "$out" && sha256sum corpus.tar)
} >"$out/SHA256SUMS"

if ! diff <(sort -k2 "$expected") <(sort -k2 "$out/SHA256SUMS") >/dev/null; then
  echo "make_corpus: the corpus differs from the one the tests were made for:" >&2
  diff <(sort -k2 "$expected") <(sort -k2 "$out/SHA256SUMS") >&2 || true
  rm -f "$out/SHA256SUMS"
  exit 1
fi
echo "make_corpus: $(find "$files" -type f | wc -l) files, $(cat "$files"/* | wc -c) bytes, checksums as committed"
