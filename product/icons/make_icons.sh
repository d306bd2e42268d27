#!/usr/bin/env bash
# Draws the three programs' icons (16 to 256 pixels, so that they stay sharp
# at every DPI) with ImageMagick and writes them beside this script, every
# size as a PNG entry (a quarter of the bytes of the uncompressed bitmaps,
# which every program carries in its resources). Run by hand when a design
# changes; the .ico files are committed.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert  # the real ImageMagick, not a stand-in earlier on PATH

# An icon file of PNG entries: the directory (6 bytes), one 16-byte entry a
# size (0 in the width and height bytes meaning 256), then the PNG files,
# each with only its header and pixels (ImageMagick's gamma, chromaticity,
# background, time and text chunks, which icons do not use, left out) and
# its pixels filtered as deflates smallest and compressed at zlib's highest
# level: 0.7 to 2 KB less an icon.
write_ico() {  # write_ico OUT PNG...
  python3 - "$@" <<'PY'
import struct, sys, zlib
out, pngs = sys.argv[1], sys.argv[2:]

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)

def predict(f, a, b, c):
    return (0, a, b, (a + b) // 2, paeth(a, b, c))[f]

def neighbours(line, prev, i, bpp=4):  # the bytes left, above and above left
    return (line[i - bpp], prev[i], prev[i - bpp]) if i >= bpp else (0, prev[i], 0)

def rows_of(raw, width, height, bpp=4):  # the pixels' rows, unfiltered
    stride, rows, prev, at = width * bpp, [], bytearray(width * bpp), 0
    for _ in range(height):
        f, line = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            line[i] = (line[i] + predict(f, *neighbours(line, prev, i))) & 255
        rows.append(bytes(line))
        prev = line
    return rows

def filtered(rows, choose):  # the rows filtered, each row's filter chosen by choose
    out, prev = [], bytes(len(rows[0]))
    for line in rows:
        options = [bytes([f]) + bytes((line[i] - predict(f, *neighbours(line, prev, i))) & 255 for i in range(len(line)))
                   for f in range(5)]
        out.append(choose(options))
        prev = line
    return b"".join(out)

def deflated(data, strategy):
    z = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
    return z.compress(data) + z.flush()

def smallest_pixels(raw, width, height):
    # The same pixels with whichever filtering deflates smallest: one filter
    # for every row, or each row's of the least sum of magnitudes (some 15%
    # fewer bytes than ImageMagick's choice on these icons).
    rows = rows_of(raw, width, height)
    choices = [lambda o, f=f: o[f] for f in range(5)]
    choices.append(lambda o: min(o, key=lambda r: sum(min(x, 256 - x) for x in r[1:])))
    streams = [deflated(filtered(rows, c), s) for c in choices for s in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED)]
    best = min(streams, key=len)
    assert rows_of(zlib.decompress(best), width, height) == rows
    return best

def lean(png):
    at, header, pixels = 8, b"", b""
    while at < len(png):
        (length,) = struct.unpack(">I", png[at : at + 4])
        kind, body = png[at + 4 : at + 8], png[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            pixels += body
        at += 12 + length
    width, height = struct.unpack(">II", header[:8])
    assert header[8:10] == b"\x08\x06", "8-bit RGBA pixels expected"
    pixels = smallest_pixels(zlib.decompress(pixels), width, height)
    return png[:8] + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")

data = [lean(open(p, "rb").read()) for p in pngs]
offset = 6 + 16 * len(data)
body = struct.pack("<HHH", 0, 1, len(data))
for png in data:
    width, height = struct.unpack(">II", png[16:24])  # the PNG header's IHDR
    body += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
open(out, "wb").write(body + b"".join(data))
PY
}

draw() {  # draw NAME BACKGROUND-DRAW FOREGROUND-DRAW
  local name=$1 bg=$2 fg=$3 sizes=()
  # Drawn on a 48-pixel grid, at 256 pixels, then made smaller.
  "$convert" -size 256x256 xc:none -draw "scale 5.3333,5.3333 $bg" -draw "scale 5.3333,5.3333 $fg" \
    -depth 8 "PNG32:/tmp/icon-$name-256.png"
  for s in 16 20 24 32 40 48 64 256; do
    [ "$s" = 256 ] || "$convert" "/tmp/icon-$name-256.png" -resize ${s}x${s} -depth 8 "PNG32:/tmp/icon-$name-$s.png"
    sizes+=("/tmp/icon-$name-$s.png")
  done
  write_ico "$name.ico" "${sizes[@]}"
  rm -f "${sizes[@]}"
}

# Setup: a white arrow going down onto a shelf, on blue.
draw setup "fill #1848b0 roundrectangle 2,2 45,45 8,8" \
  "fill white polygon 24,33 36,19 28,19 28,6 20,6 20,19 12,19 fill white rectangle 10,36 38,41"
# The product: a white T on dark blue, the link below it.
draw tarnlink "fill #0b2a6f roundrectangle 2,2 45,45 8,8" \
  "fill white rectangle 10,9 38,15 fill white rectangle 21,15 27,32 fill #7fb2ff rectangle 10,36 38,40"
# The uninstaller: a white cross on red.
draw untarn "fill #b02020 roundrectangle 2,2 45,45 8,8" \
  "stroke white stroke-width 6 line 13,13 35,35 line 35,13 13,35"
