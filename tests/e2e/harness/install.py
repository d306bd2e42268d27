"""What the installation tests check from outside once the program has
ended: the expanded files against the archive's own listing (contents,
dates), the install log line by line, values in the prefix's registry files,
and the set-ups they share (an earlier installation, a damaged setup)."""

import os
import re
import shutil
import subprocess
import time
from pathlib import Path

INSTALL_DIR = "drive_c/Program Files/Tarnlink"  # below the prefix
WIN_INSTALL_DIR = r"C:\Program Files\Tarnlink"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink"


class CheckFailed(AssertionError):
    """What a prefix holds is not what the test expects."""


def fail(message):
    raise CheckFailed(message)


def reg_file_value(reg_file, key, name):
    """The data of value NAME of KEY in a registry file of the prefix
    (system.reg or user.reg; KEY below the file's root, with single
    backslashes): a string unescaped, anything else as the file writes it
    (dword:000001cf); None when it is not there. "" names the default value."""
    key_line = "[" + key.replace("\\", "\\\\") + "] "
    value_start = "@=" if name == "" else f'"{name}"='
    inside = False
    for line in Path(reg_file).read_text(encoding="utf-8", errors="surrogateescape").splitlines():
        if line.startswith(key_line):
            inside = True
            continue
        if line.startswith("["):
            inside = False
        if inside and line.startswith(value_start):
            v = line[len(value_start):]
            if len(v) >= 2 and v.startswith('"') and v.endswith('"'):
                v = v[1:-1].replace("\\\\", "\\")
            return v
    return None


def shell_folder(prefix, name):
    """The directory of one of the user's shell folders, as the registry says."""
    return reg_file_value(Path(prefix) / "user.reg",
                          r"Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders", name)


class Product:
    """The product's build outputs that the checks compare with."""

    def __init__(self, build):
        self.build = Path(build)
        self.archive = self.build / "products/tarnlink/product.arc"
        self.payload = self.build / "products/tarnlink/payload"
        self.tcompress = self.build / "host-tools/tools/tcompress"

    def archive_files(self):
        """The archive's files as (name, date, time), in archive order."""
        listing = subprocess.run([str(self.tcompress), "l", str(self.archive)], capture_output=True,
                                 text=True, check=True).stdout.splitlines()
        return [(f[6], f[3], f[4]) for f in (line.split() for line in listing[1:]) if len(f) == 7]

    def total_size(self):
        return int.from_bytes(self.archive.read_bytes()[8:12], "little")


def check_expanded_files(product, prefix, *left_out):
    """Every file of the archive but the named ones was expanded with its
    stored contents and date: the uninstaller into the Windows directory, the
    others into the destination."""
    prefix = Path(prefix)
    for name, date, clock in product.archive_files():
        if name in left_out:
            continue
        target = prefix / INSTALL_DIR / name
        if name == "untarn.exe":
            target = prefix / "drive_c/windows/untarn.exe"
        if not target.is_file():
            fail(f"{target} is missing")
        if target.read_bytes() != (product.payload / name).read_bytes():
            fail(f"{target} differs from the archive's {name}")
        stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(target.stat().st_mtime))
        if stamp != f"{date} {clock}":
            fail(f"{target} is dated {stamp}, stored {date} {clock}")
    if (prefix / INSTALL_DIR / "untarn.exe").exists():
        fail("untarn.exe lies in the destination")


# A timestamp of the log: the short date, then the long time unless it is
# exactly midnight, in any of the usual forms of the user's locale.
LOG_TIME = r"[0-9]{1,4}[./-][0-9]{1,2}[./-][0-9]{1,4}( [0-9]{1,2}[:.][0-9]{2}[:.][0-9]{2}( ?[AP]M)?)?"


def check_log(prefix, expected):
    """The install log holds exactly the expected lines, each ended by CR LF;
    "@T" at the end of a line stands for a timestamp."""
    log = Path(prefix) / INSTALL_DIR / "install.log"
    if not log.is_file():
        fail("there is no install.log")
    data = log.read_bytes().decode("utf-8", "surrogateescape")
    if not data.endswith("\r\n"):
        fail("install.log does not end with CR LF")
    lines = data[:-2].split("\r\n")
    for n, got in enumerate(lines, 1):
        if "\n" in got:
            fail(f"log line {n} does not end with CR LF: {got}")
        if n > len(expected):
            fail(f"log line {n} is one too many: {got}")
        want = expected[n - 1]
        if want.endswith("@T"):
            ok = re.fullmatch(re.escape(want[:-2]) + LOG_TIME, got) is not None
        else:
            ok = got == want
        if not ok:
            fail(f'log line {n} is "{got}", expected "{want}"')
    if len(lines) != len(expected):
        fail(f"install.log has {len(lines)} lines, expected {len(expected)}")


def expected_log(product, prefix, *left_out):
    """The log of a complete installation into the default destination, less
    the "Copy: " lines of the named files."""
    lines = ["*** Install started: @T", "AppName: Tarnlink"]
    for name, _, _ in product.archive_files():
        if name != "untarn.exe" and name not in left_out:
            lines.append(f"Copy: {WIN_INSTALL_DIR}\\{name}")
    lines.append(r"RegKey: ftp\shell\open\command")
    for folder in (shell_folder(prefix, "Start Menu") + "\\Programs", shell_folder(prefix, "SendTo"),
                   shell_folder(prefix, "Desktop")):
        lines.append(f"CreateFile: {folder}\\Tarnlink.lnk")
    for name in ("tarnlink.ini", "tarnlink.log", "sites.ini"):
        lines.append(f"CreateFile: {WIN_INSTALL_DIR}\\{name}")
    lines.append("*** Install Completed: @T")
    return lines


def check_installed(product, prefix, *left_out):
    """The files and the log of a complete installation, the named archive
    files left out."""
    from harness.wine import flush_prefix
    flush_prefix(prefix)
    check_expanded_files(product, prefix, *left_out)
    check_log(prefix, expected_log(product, prefix, *left_out))


def check_estimated_size(product, prefix):
    """The uninstall entry's size: the archive's total size in KiB, rounded up."""
    total = product.total_size()
    want = f"dword:{(total + 1023) // 1024:08x}"
    got = reg_file_value(Path(prefix) / "system.reg", UNINSTALL_KEY, "EstimatedSize")
    if got != want:
        fail(f"EstimatedSize is {got}, expected {want} (archive total {total} bytes)")


def damaged_setup(program, out, what):
    """A copy of the setup program with one byte of its archive changed: in
    the middle of the first file's stored data ("data"), in its stored name
    ("name"), or in its date ("date"), which no checksum covers. The archive
    is found by its header, the signature followed by the method ID (the bare
    signature also occurs in the program's code)."""
    data = bytearray(Path(program).read_bytes())
    headers = [m.start() for m in re.finditer(re.escape(b"SPIS\x1aLZH"), data)]
    if len(headers) != 1:
        fail(f"the archive header is not found once in {program}")
    record = headers[0] + 21
    name_length = int.from_bytes(data[record:record + 2], "little")
    stored = int.from_bytes(data[record + 12:record + 16], "little")
    offset = {"data": record + 25 + name_length + stored // 2, "name": record + 25 + 3,
              "date": record + 4}[what]
    data[offset] ^= 0x10
    Path(out).parent.mkdir(parents=True, exist_ok=True)
    Path(out).write_bytes(bytes(data))


def earlier_install(prefix):
    """An earlier installation, made by hand: a program, a readme and a
    settings file of the user's (its name in lower case, as the product
    writes it), a file of the user's own that the archive does not hold, and
    a log that the new one replaces."""
    dest = Path(prefix) / INSTALL_DIR
    dest.mkdir(parents=True, exist_ok=True)
    (dest / "Tarnlink.exe").write_bytes(b"earlier program\r\n")
    (dest / "README.TXT").write_bytes(b"earlier readme\r\n")
    (dest / "sites.ini").write_bytes(b"[Sites]\r\nmine=ftp.example.org\r\n")
    (dest / "notes.txt").write_bytes(b"notes\r\n")
    (dest / "install.log").write_bytes(
        b"*** Install started: 1/2/2020 3:04:05 PM\r\nAppName: Tarnlink\r\n")


def drive_leading_nowhere(prefix):
    """Drive R: leads nowhere, as a drive without its medium does."""
    os.symlink(Path(prefix) / "no-medium", Path(prefix) / "dosdevices/r:")


def only_file_named(directory, name):
    """The file in the directory whose name is NAME in any letter case, when
    there is exactly one."""
    found = [p for p in Path(directory).iterdir() if p.is_file() and p.name.lower() == name.lower()]
    if len(found) != 1:
        fail(f"{directory} holds not one {name} but: {found or 'none'}")
    return found[0]


def check_holds(path, data):
    """The file holds exactly these bytes."""
    got = Path(path).read_bytes()
    if got != data:
        fail(f"{path} does not hold what it should: {got[:48]!r}")


def copy_into(source, target):
    Path(target).parent.mkdir(parents=True, exist_ok=True)
    shutil.copy(source, target)


SESSION_MANAGER = r"System\CurrentControlSet\Control\Session Manager"


def scheduled_renames(prefix):
    """The renames the system makes when Windows next starts, as system.reg
    holds them (PendingFileRenameOperations, after a flush of the prefix):
    (source, target) pairs, the target with its "!" when it replaces a file,
    empty for a deletion."""
    from harness.wine import flush_prefix
    flush_prefix(prefix)
    key_line = "[" + SESSION_MANAGER.replace("\\", "\\\\") + "] "
    text = (Path(prefix) / "system.reg").read_text(encoding="utf-8", errors="surrogateescape")
    lines = text.splitlines()
    strings = None
    name = '"PendingFileRenameOperations"='
    for i, line in enumerate(lines):
        if not line.startswith(key_line):
            continue
        for j in range(i + 1, len(lines)):
            if lines[j].startswith("["):
                break
            if lines[j].startswith(name + 'str(7):"'):
                # Wine's form: the strings quoted, "\0" between them.
                quoted = lines[j][len(name) + len('str(7):"'):-1]
                text = re.sub(r'\\(.)', lambda m: "\0" if m.group(1) == "0" else m.group(1), quoted)
                strings = text.split("\0")
            elif lines[j].startswith(name + "hex(7):"):
                hex_text = lines[j].split(":", 1)[1]
                while hex_text.endswith("\\"):
                    j += 1
                    hex_text = hex_text[:-1] + lines[j].strip()
                strings = bytes(int(b, 16) for b in hex_text.split(",") if b).decode(
                    "utf-16-le").split("\0")
        break
    if strings is None:
        return []
    return [(strings[k], strings[k + 1]) for k in range(0, len(strings) - 1, 2) if strings[k]]


def check_replaced_at_restart(e2e, log, pending):
    """A run that left a file in use to the next start of Windows: its log
    has a time on every line, and after Wine's restart the new file is in
    place (nothing waits beside it) and the installation checks out, the
    first installation's SITES.INI kept."""
    assert all(re.match(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} ", line)
               for line in log.splitlines()), f"a line without its time: {log}"
    assert e2e.wine("wineboot", "-r") == 0
    assert not pending.exists(), "the new file still waits after the restart"
    check_installed(e2e.bed.product, e2e.prefix, "SITES.INI")
