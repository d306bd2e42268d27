#!/usr/bin/env python3
"""Where a shipped program's bytes go, by origin.

    bench/size_breakdown.py [-b WINDOWS_BUILD_DIR] TARGET...

Links each target once more as the build does, unstripped and with a map
file, and sums the kept input sections: our code by folder (a function that
link-time optimisation kept is given to the folder whose object defines its
name), the C++ runtime by kind, libgcc, the MinGW CRT, import thunks, and the
resources by type (read from the finished program's resource directory).
Prints one table per target; the sizes are of the sections' contents, before
the file's alignment of each section to 512 bytes.
"""
import argparse
import bisect
import collections
import os
import re
import shlex
import struct
import subprocess
import sys
import tempfile

NM = "x86_64-w64-mingw32-nm"

RESOURCE_TYPES = {1: "cursor", 2: "bitmap", 3: "icon", 4: "menu", 5: "dialog", 6: "string table",
                  10: "RCDATA", 14: "icon group", 16: "version", 24: "manifest"}


def link_command(build, target):
    lines = subprocess.run(["ninja", "-C", build, "-t", "commands", target], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    # The last command is the link (": && g++ ... && post-build steps").
    parts = [p.strip() for p in lines[-1].split("&&")]
    return shlex.split(next(p for p in parts if "-o " in p))


def relink(build, target, work):
    args = link_command(build, target)
    out = os.path.join(work, target + ".exe")
    fixed = []
    it = iter(args)
    for a in it:
        if a == "-s":
            continue
        if a == "-o":
            next(it)
            fixed += ["-o", out]
            continue
        if a.startswith("-Wl,--out-implib,"):
            fixed.append("-Wl,--out-implib," + os.path.join(work, target + ".dll.a"))
            continue
        fixed.append(a)
    fixed.append("-Wl,-Map=" + os.path.join(work, target + ".map"))
    subprocess.run(fixed, cwd=build, check=True)
    return fixed, out, os.path.join(work, target + ".map")


def folder_of_object(build, obj):
    """The source folder of an object of this tree (base, compress, ...)."""
    rel = os.path.relpath(obj, build)
    m = re.match(r"(.*?)/?CMakeFiles/[^/]+\.dir/(.*)", rel)
    if not m:
        return None
    source = os.path.normpath(os.path.join(m.group(1), m.group(2).replace("__", "..")))
    return source.split(os.sep)[0]


def symbol_folders(build, args):
    """Each symbol our objects define, with the folder of its source."""
    objects = []
    for a in args:
        path = os.path.join(build, a)
        if a.endswith(".obj") and os.path.exists(path):
            objects.append(path)
        elif a.endswith(".a") and os.path.exists(path) and path.startswith(os.path.abspath(build)):
            listing = subprocess.run(["x86_64-w64-mingw32-ar", "t", path], capture_output=True,
                                     text=True).stdout.split()
            lib_dir = os.path.dirname(path)
            for root, _, files in os.walk(lib_dir):
                objects += [os.path.join(root, f) for f in files if f in listing and f.endswith(".obj")]
    owner = {}
    for obj in objects:
        folder = folder_of_object(build, obj)
        if folder is None:
            continue
        for line in subprocess.run([NM, "--defined-only", obj], capture_output=True,
                                   text=True).stdout.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[1].lower() in "tdrb":
                owner.setdefault(fields[2], folder)
    return owner


def runtime_kind(member):
    m = member.lower()
    if any(k in m for k in ("eh_", "cp-demangle", "vterminate", "del_op", "new_op", "new_handler",
                            "tinfo", "class_type", "si_class", "vmi_class", "pbase_type", "pointer_type",
                            "fundamental_type", "guard", "pure", "bad_", "exception", "cow-",
                            "functexcept", "functional", "snprintf_lite")):
        if "new" in m or "del" in m:
            return "libstdc++: operator new/delete"
        if "cow-" in m or "string" in m:
            return "libstdc++: strings"
        return "libstdc++: exceptions, typeinfo"
    if "string" in m or "char" in m:
        return "libstdc++: strings"
    if any(k in m for k in ("locale", "ios", "stream", "facet", "codecvt", "ctype", "numpunct", "moneypunct")):
        return "libstdc++: locale, streams"
    if any(k in m for k in ("tree", "list", "hashtable", "shared_ptr", "random")):
        return "libstdc++: containers"
    return "libstdc++: other (" + member + ")"


def origin(file):
    """Where an input section that is not our optimised code comes from."""
    base = os.path.basename(file)
    lib = re.match(r"(.*)\((.*)\)$", base)
    if lib is None:
        return "MinGW CRT" if base.endswith(".o") else "ours: " + base
    archive, member = lib.groups()
    if archive.startswith(("libstdc++", "libsupc++")):
        return runtime_kind(member)
    if archive.startswith("libgcc_eh"):
        return "libgcc: unwinder"
    if archive.startswith("libgcc"):
        return "libgcc"
    # An import library's members, named after it (dlltool's after its path):
    # its head, its tail and a stub a function.
    if member.startswith((archive[:-2], "_")) and re.search(r"(s\d+|h|t)\.o$", member):
        return "import thunks, tables"
    return "MinGW CRT"


def parse_map(path):
    """(output section, input section, file, address, size) of every kept input section."""
    kept = []
    out = None
    pending = None
    with open(path) as f:
        text = f.read()
    text = text.split("Linker script and memory map", 1)[1]
    for line in text.splitlines():
        m = re.match(r"^(\.\S+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+", line)
        if m:
            out = m.group(1)
            continue
        if line.startswith(" *") or line.startswith("  *"):
            continue
        m = re.match(r"^ (\S+)\s*$", line)
        if m:
            pending = m.group(1)
            continue
        m = re.match(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m and out:
            name = m.group(1) or pending
            pending = None
            size = int(m.group(3), 16)
            if size and name and not name.startswith("0x"):
                kept.append((out, name, m.group(4).strip(), int(m.group(2), 16), size))
            continue
        pending = None
    return kept


IMAGE_BASE = 0x140000000


def sections_of(data):
    """Each section's name with its (virtual address, file offset, virtual size)."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count = struct.unpack_from("<H", data, pe + 6)[0]
    optional = struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional
    found = {}
    for i in range(count):
        name, vsize, vaddr, rsize, rptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        found[name.rstrip(b"\0").decode(errors="replace")] = (vaddr, rptr, vsize)
    return found


def symbols(exe):
    """(address, name) of the unstripped program's symbols, by address."""
    found = []
    for line in subprocess.run([NM, exe], capture_output=True, text=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1].lower() in "tdrb":
            found.append((int(fields[0], 16), fields[2]))
    return sorted(found)


FOLDERS = ("base", "compress", "platform", "shell", "product", "setup", "controls", "texts")


def source_words(root):
    """For each name that our sources define at a line's start (a function, a
    constant, a class), the folder that defines it: the owner of a function
    that only the whole program's optimisation kept apart."""
    defined = {}
    for folder in FOLDERS:
        for where, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if not f.endswith((".cpp", ".h")):
                    continue
                for line in open(os.path.join(where, f), errors="replace"):
                    if not re.match(r"[A-Za-z]", line) or line.startswith(("return", "namespace", "using", "#")):
                        continue
                    for word in re.findall(r"(?:class |struct )?([A-Za-z_]\w*)\s*(?:\(|\[|=|\{|:|$)", line):
                        defined.setdefault(word, folder)
    return defined


def mangled_names(name):
    """The identifiers of a mangled name (each a length and its letters),
    outermost first, without the anonymous namespace's."""
    found = []
    i = 0
    while i < len(name):
        m = re.match(r"\d+", name[i:])
        if m:
            length = int(m.group(0))
            i += len(m.group(0))
            found.append(name[i:i + length])
            i += length
        else:
            i += 1
    return [n for n in found if n != "_GLOBAL__N_1"]


def folder_of_symbol(name, owner):
    name = re.sub(r"^(\.refptr\.|__imp_)", "", name)
    core = name.split(".")[0]
    if re.match(r"_Z(N|NK)?(St|S[abdiso]|9__gnu_cxx)", core) or core.startswith("_ZSt"):
        return "std templates in our code"
    if core.startswith(("_ZTV", "_ZTI", "_ZTS")):
        return "our vtables, typeinfo"
    folder = owner.get(name) or owner.get(core)
    if folder is None and core.startswith("_Z"):
        words = owner.get("#words", {})
        for part in reversed(mangled_names(core)):
            if part in words:
                return words[part]
    return folder


def split_ours(exe, kept, owner):
    """Our link-time-optimised object's bytes by folder: code and data by the
    symbols they start at, unwind entries by the function they describe."""
    syms = symbols(exe)
    addresses = [a for a, _ in syms]
    result = collections.defaultdict(collections.Counter)

    def owner_at(address):
        i = bisect.bisect_right(addresses, address) - 1
        return folder_of_symbol(syms[i][1], owner) if i >= 0 else None

    data = open(exe, "rb").read()
    secs = sections_of(data)
    for out, name, file, address, size in kept:
        if out in (".text", ".rdata", ".data"):
            inside = [(a, n) for a, n in syms if address <= a < address + size]
            edges = [address] + [a for a, _ in inside] + [address + size]
            for start, end in zip(edges, edges[1:]):
                folder = owner_at(start) if start != address or inside and inside[0][0] == address else None
                result[folder or "ours: unnamed (constants, merged)"][out] += end - start
        elif out == ".pdata":
            vaddr, raw, _ = secs[".pdata"]
            offset = raw + address - IMAGE_BASE - vaddr
            for i in range(size // 12):
                begin, _, _ = struct.unpack_from("<III", data, offset + 12 * i)
                result[owner_at(IMAGE_BASE + begin) or "ours: unnamed (constants, merged)"][out] += 12
        elif out == ".xdata":
            pvaddr, praw, psize = secs[".pdata"]
            users = {}
            for i in range(psize // 12):
                begin, _, unwind = struct.unpack_from("<III", data, praw + 12 * i)
                users.setdefault(IMAGE_BASE + unwind, begin)
            inside = sorted(u for u in users if address <= u < address + size)
            edges = [address] + inside + [address + size]
            for start, end in zip(edges, edges[1:]):
                folder = owner_at(IMAGE_BASE + users[start]) if start in users else None
                result[folder or "ours: unnamed (constants, merged)"][out] += end - start
        else:
            result["ours: unnamed (constants, merged)"][out] += size
    return result


def resources(exe):
    """Bytes of each resource type in the program's .rsrc section."""
    data = open(exe, "rb").read()
    rva, raw, _ = sections_of(data).get(".rsrc", (None, None, None))
    sizes = collections.Counter()
    if rva is None:
        return sizes

    def leaves(offset):
        named, ids = struct.unpack_from("<HH", data, raw + offset + 12)
        for n in range(named + ids):
            key, child = struct.unpack_from("<II", data, raw + offset + 16 + 8 * n)
            if child & 0x80000000:
                yield from ((key, s) for _, s in leaves(child & 0x7FFFFFFF))
            else:
                yield key, struct.unpack_from("<I", data, raw + child + 4)[0]

    named, ids = struct.unpack_from("<HH", data, raw + 12)
    for n in range(named + ids):
        key, child = struct.unpack_from("<II", data, raw + 16 + 8 * n)
        if key & 0x80000000:
            length = struct.unpack_from("<H", data, raw + (key & 0x7FFFFFFF))[0]
            label = data[raw + (key & 0x7FFFFFFF) + 2: raw + (key & 0x7FFFFFFF) + 2 + 2 * length].decode("utf-16-le")
        else:
            label = RESOURCE_TYPES.get(key, "type %d" % key)
        for _, size in leaves(child & 0x7FFFFFFF):
            sizes[label] += size
    return sizes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-b", "--build", default=os.path.join(os.path.dirname(__file__), "..", "build", "windows"))
    parser.add_argument("targets", nargs="+")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    with tempfile.TemporaryDirectory() as work:
        for target in options.targets:
            args, exe, map_file = relink(build, target, work)
            owner = symbol_folders(build, args)
            owner["#words"] = source_words(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
            by_origin = collections.defaultdict(collections.Counter)
            ours = []
            for out, name, file, address, size in parse_map(map_file):
                if out == ".rsrc" or out.startswith((".debug", ".zdebug", ".stab", ".reloc")):
                    continue
                if file.endswith(".lto.o") or "ltrans" in file:
                    ours.append((out, name, file, address, size))
                    continue
                if name.startswith("LONG") or file.startswith("LONG"):
                    continue
                kind = out if out in (".text", ".rdata", ".data", ".pdata", ".xdata", ".bss", ".idata") else ".data"
                by_origin[origin(file)][kind] += size
            for folder, kinds in split_ours(exe, ours, owner).items():
                by_origin[folder].update(kinds)
            stripped = exe + ".stripped"
            subprocess.run(["x86_64-w64-mingw32-strip", "-o", stripped, exe], check=True)
            print("%s: %d B stripped" % (target, os.path.getsize(stripped)))
            columns = [".text", ".rdata", ".xdata", ".pdata", ".data", ".idata"]
            print("%-42s %8s" % ("origin", "total") + "".join("%8s" % c for c in columns))
            rows = sorted(by_origin.items(), key=lambda kv: -sum(v for k, v in kv[1].items() if k != ".bss"))
            totals = collections.Counter()
            for name, kinds in rows:
                total = sum(v for k, v in kinds.items() if k != ".bss")
                if not total:
                    continue
                totals.update({k: v for k, v in kinds.items() if k != ".bss"})
                print("%-42s %8d" % (name[:42], total) + "".join("%8d" % kinds.get(c, 0) for c in columns))
            print("%-42s %8d" % ("all code and data", sum(totals.values())) + "".join("%8d" % totals.get(c, 0) for c in columns))
            res = resources(stripped)
            for label, size in sorted(res.items(), key=lambda kv: -kv[1]):
                print("%-42s %8d" % ("resource: " + label, size))
            print("%-42s %8d" % ("headers, relocations, sections' padding",
                                 os.path.getsize(stripped) - sum(totals.values()) - sum(res.values())))
            print()


if __name__ == "__main__":
    sys.exit(main())
