#!/usr/bin/env python3
"""Hand-made LHA archives for what no peer here writes: header levels 0, 1
and 3, the methods lh1, lh4, lz4, lz5 and lzs, extended headers of every kind
the reader knows (and one it does not), Shift_JIS names, Unix permissions and
symbolic links, a self-extracting program, methods that are not read, and
damaged headers and data.

    lha_fixtures.py TCOMPRESS OUT_DIR

Writes OUT_DIR/NAME.lzh (or .exe) and, for each sound one, the files it must
extract to in OUT_DIR/expect/NAME/. The lh1 and lh4 streams come from
TCOMPRESS itself (its LZH and LH5 streams, taken out of an archive of its own
format); lz5 and lzs from the small encoders below.
"""
import os
import struct
import subprocess
import sys


def crc16(data, crc=0):
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


DOS_TIME = (2001 - 1980) << 25 | 2 << 21 | 3 << 16 | 4 << 11 | 5 << 5 | 6 // 2
UNIX_TIME = 1234567890  # 2009-02-13 23:31:30 UTC, an even second


# --- The LArc encoders: greedy matches found anywhere in the ring, as long as
# the bytes they copy are not overwritten by the copy itself.

def larc_encode(data, ring, start, min_match, max_match):
    """The items ('lit', byte) and ('match', position, length) of data."""
    size = len(ring)
    r = start
    i = 0
    items = []
    while i < len(data):
        best_len, best_pos = 0, 0
        flat = bytes(ring)
        for k in range(min(max_match, len(data) - i), min_match - 1, -1):
            p = flat.find(data[i:i + k])
            while p >= 0:
                # The source must not meet the bytes being written.
                written = {(r + j) % size for j in range(k)}
                if not any((p + j) in written for j in range(k)):
                    best_len, best_pos = k, p
                    break
                p = flat.find(data[i:i + k], p + 1)
            if best_len:
                break
        if best_len:
            items.append(('match', best_pos, best_len))
            chunk = data[i:i + best_len]
        else:
            items.append(('lit', data[i]))
            chunk = data[i:i + 1]
        for b in chunk:
            ring[r] = b
            r = (r + 1) % size
        i += len(chunk)
    return items


def lz5_ring():
    ring = bytearray()
    for v in range(256):
        ring += bytes([v]) * 13
    ring += bytes(range(256))
    ring += bytes(range(255, -1, -1))
    ring += bytes(128)
    ring += b' ' * (4096 - 18 - len(ring))
    ring += bytes(18)
    return ring


def lz5_encode(data):
    out = bytearray()
    items = larc_encode(data, lz5_ring(), 4096 - 18, 3, 18)
    for g in range(0, len(items), 8):
        group = items[g:g + 8]
        flags = 0
        body = bytearray()
        for n, item in enumerate(group):
            if item[0] == 'lit':
                flags |= 1 << n
                body.append(item[1])
            else:
                _, pos, length = item
                body += bytes([pos & 0xFF, (pos >> 4 & 0xF0) | (length - 3)])
        out.append(flags)
        out += body
    return bytes(out)


def lzs_encode(data):
    bits = []
    for item in larc_encode(data, bytearray(b' ' * 2048), 2048 - 17, 2, 17):
        if item[0] == 'lit':
            bits.append('1' + format(item[1], '08b'))
        else:
            bits.append('0' + format(item[1], '011b') + format(item[2] - 2, '04b'))
    s = ''.join(bits)
    s += '0' * (-len(s) % 8)
    return bytes(int(s[i:i + 8], 2) for i in range(0, len(s), 8))


# --- Streams of our own coders, out of an archive of our own format.

def own_stream(tcompress, work, method, data):
    src = os.path.join(work, 'stream-input')
    arc = os.path.join(work, 'stream.arc')
    with open(src, 'wb') as f:
        f.write(data)
    if os.path.exists(arc):
        os.remove(arc)
    subprocess.run([tcompress, 'a', '-q', '-m', method, '-C', work, arc, 'stream-input'],
                   check=True)
    raw = open(arc, 'rb').read()
    name_len, = struct.unpack_from('<h', raw, 21)
    stored, = struct.unpack_from('<i', raw, 21 + 12)
    assert raw[21 + 16] in (2, 4), 'the stream was stored, not compressed'
    start = 21 + 25 + name_len
    return raw[start:start + stored]


# --- Headers.

def ext(type_, payload):
    """An extended header without its size field; chain() links them."""
    return bytes([type_]) + payload


def chain(exts, width):
    """The first extension's size, then each extension followed by the next one's size."""
    fmt = '<H' if width == 2 else '<I'
    sizes = [len(e) + width for e in exts]
    out = struct.pack(fmt, sizes[0] if exts else 0)
    for n, e in enumerate(exts):
        out += e + struct.pack(fmt, sizes[n + 1] if n + 1 < len(exts) else 0)
    return out


def level0(method, stored, size, name, crc, os_ext=b''):
    body = (method + struct.pack('<IIIBB', len(stored), size, DOS_TIME, 0x20, 0) +
            bytes([len(name)]) + name + struct.pack('<H', crc) + os_ext)
    return bytes([len(body), sum(body) & 0xFF]) + body + stored


def level1(method, stored, size, name, crc, os_id, exts):
    tail = chain(exts, 2)
    ext_bytes = tail[2:]
    body = (method + struct.pack('<IIIBB', len(stored) + len(ext_bytes), size, DOS_TIME, 0x20, 1)
            + bytes([len(name)]) + name + struct.pack('<H', crc) + bytes([os_id]) + tail[:2])
    return bytes([len(body), sum(body) & 0xFF]) + body + ext_bytes + stored


def level2or3(level, method, stored, size, crc, os_id, exts):
    width = 2 if level == 2 else 4
    exts = [ext(0x00, b'\0\0')] + exts  # the header's CRC goes in the first
    tail = chain(exts, width)
    head_len = 24 if level == 2 else 28
    total = head_len + len(tail)
    first = struct.pack('<H', total) if level == 2 else struct.pack('<H', 4)
    head = (first + method + struct.pack('<IIIBB', len(stored), size, UNIX_TIME, 0x20, level) +
            struct.pack('<H', crc) + bytes([os_id]))
    if level == 3:
        head += struct.pack('<I', total)
    header = bytearray(head + tail)
    assert len(header) == total
    crc_at = head_len + width + 1  # the CRC field of the first extension
    struct.pack_into('<H', header, crc_at, crc16(header))
    return bytes(header) + stored


def level2(*args):
    return level2or3(2, *args)


def level3(*args):
    return level2or3(3, *args)


def unix_mode(mode):
    return ext(0x50, struct.pack('<H', mode))


def main():
    tcompress, out = sys.argv[1], sys.argv[2]
    work = os.path.join(out, 'work')
    os.makedirs(work, exist_ok=True)
    text = b''.join(b'Line %d of a text that repeats itself, more or less.\n' % (i % 37)
                    for i in range(60))
    runs = b'A' * 13 + b'\x05' * 40 + bytes(range(256)) + text[:500]
    archives = {}
    expected = {}

    def add(name, members, files, suffix='.lzh', prefix=b''):
        archives[name + suffix] = prefix + b''.join(members) + b'\0'
        expected[name] = files

    lh1 = own_stream(tcompress, work, 'lzh', text)
    assert len(text) < 4096  # so that every match of its lh5 stream is one of lh4
    lh4 = own_stream(tcompress, work, 'lh5', text)

    add('level0-lh0', [level0(b'-lh0-', text, len(text), b'DOCS\\README.TXT', crc16(text))],
        {'DOCS/README.TXT': text})
    add('level0-unix', [level0(b'-lh1-', lh1, len(text), b'notes.txt', crc16(text),
                               b'U\0' + struct.pack('<IHHH', UNIX_TIME, 0o100755, 1000, 1000))],
        {'notes.txt': text})
    add('level1-lh1', [level1(b'-lh1-', lh1, len(text), b'text.txt', crc16(text), ord('M'),
                              [ext(0x02, b'sub\xffdeeper\xff'), ext(0x54,
                                                                   struct.pack('<I', UNIX_TIME)),
                               ext(0x7F, b'an extension nobody knows')])],
        {'sub/deeper/text.txt': text})
    add('level2-lh4', [level2(b'-lh4-', lh4, len(text), crc16(text), ord('U'),
                              [ext(0x01, b'run.sh'), unix_mode(0o100755),
                               ext(0x51, struct.pack('<HH', 100, 1000)), ext(0x52, b'staff'),
                               ext(0x53, b'someone')])],
        {'run.sh': text})
    add('level3-lz5', [level3(b'-lz5-', lz5_encode(runs), len(runs), crc16(runs), ord('U'),
                              [ext(0x01, b'runs.bin'), ext(0x02, b'data/')])],
        {'data/runs.bin': runs})
    add('level2-lzs', [level2(b'-lzs-', lzs_encode(text), len(text), crc16(text), ord('M'),
                              [ext(0x01, b'lzs.txt')])],
        {'lzs.txt': text})
    add('level1-lz4', [level1(b'-lz4-', runs, len(runs), b'LZ4.BIN', crc16(runs), ord('M'), [])],
        {'LZ4.BIN': runs})
    # Shift_JIS: 0x95 0x5C is a letter whose second byte is '\'.
    sjis = '表示/日本語ﾃｽﾄ.txt'.encode('cp932')
    add('level0-sjis', [level0(b'-lh0-', runs, len(runs), sjis.replace(b'/', b'\\'),
                               crc16(runs))],
        {'表示/日本語ﾃｽﾄ.txt': runs})
    add('level2-sjis', [level2(b'-lh0-', runs, len(runs), crc16(runs), ord('W'),
                               [ext(0x01, '表.txt'.encode('cp932'))])],
        {'表.txt': runs})
    add('level2-utf8', [level2(b'-lh0-', runs, len(runs), crc16(runs), ord('M'),
                               [ext(0x01, 'Grüße 表.txt'.encode('utf-8'))])],
        {'Grüße 表.txt': runs})
    add('level2-link', [level2(b'-lh0-', text, len(text), crc16(text), ord('U'),
                               [ext(0x01, b'target.txt'), unix_mode(0o100644)]),
                        level2(b'-lhd-', b'', 0, 0, ord('U'),
                               [ext(0x01, b'link|target.txt'), unix_mode(0o120777)]),
                        level2(b'-lhd-', b'', 0, 0, ord('U'),
                               [ext(0x02, b'empty\xff'), unix_mode(0o40755)])],
        {'target.txt': text, 'link': ('link', 'target.txt'), 'empty': ('dir',)})
    # A self-extracting archive: a program (here bytes that look like one,
    # with a false header in them), then the archive.
    stub = b'MZ' + bytes(1000) + b'xx-lh5-' + bytes(200) + b'-lh0-' + bytes(60)
    add('sfx', [level2(b'-lh5-', own_stream(tcompress, work, 'lh5', text), len(text),
                       crc16(text), ord('M'), [ext(0x01, b'inside.txt')])],
        {'inside.txt': text}, suffix='.exe', prefix=stub)

    # Not read: named in the member's error, the others still extracted.
    archives['unsupported.lzh'] = b''.join([
        level2(b'-lh3-', b'xxxx', 10, 0, ord('M'), [ext(0x01, b'old.bin')]),
        level2(b'-pm2-', b'yyyy', 10, 0, ord('M'), [ext(0x01, b'pmarc.bin')]),
        level2(b'-lh0-', text, len(text), crc16(text), ord('M'), [ext(0x01, b'fine.txt')])]) + b'\0'
    # Damaged.
    good = level2(b'-lh0-', text, len(text), crc16(text), ord('M'), [ext(0x01, b'a.txt')])
    bad_header = bytearray(good)
    bad_header[33] ^= 1  # inside the name: the header's CRC no longer matches
    archives['bad-header-crc.lzh'] = bytes(bad_header) + b'\0'
    archives['bad-data-crc.lzh'] = level2(b'-lh0-', text, len(text), crc16(text) ^ 1, ord('M'),
                                          [ext(0x01, b'a.txt')]) + b'\0'
    archives['cut-short.lzh'] = good[:-10]
    archives['escape.lzh'] = b''.join([
        level2(b'-lh0-', text, len(text), crc16(text), ord('U'), [ext(0x01, b'evil.txt'),
                                                                  ext(0x02, b'..\xff')]),
        level2(b'-lh0-', text, len(text), crc16(text), ord('U'), [ext(0x01, b'abs.txt'),
                                                                  ext(0x02, b'\xfftmp\xff')])]) + b'\0'

    for name, data in archives.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
    for name, files in expected.items():
        for path, content in files.items():
            full = os.path.join(out, 'expect', name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            if isinstance(content, tuple) and content[0] == 'link':
                os.symlink(content[1], full)
            elif isinstance(content, tuple):
                os.makedirs(full, exist_ok=True)
            else:
                with open(full, 'wb') as f:
                    f.write(content)
    print('\n'.join(sorted(expected)))


if __name__ == '__main__':
    main()
