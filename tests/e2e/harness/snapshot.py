"""What a prefix holds, for comparing it before and after a run: every file
and directory under drive_c, and every key and value of the registry files,
one a line, each value after its key and its hive ('system [KEY] "NAME"=DATA'),
sorted, without the files' timestamps. Every difference must match one of
the patterns a test allows."""

import re
import subprocess
from pathlib import Path

from harness.wine import flush_prefix

# What Wine itself rewrites whenever a program opens the display or starts:
# its display and monitor device keys, and its font settings, which it
# rewrites for the code page of the programs it starts (theirs is UTF-8, its
# own tools' the legacy one). Every comparison of a prefix allows it.
WINE_SESSION_KEYS = [
    r"^[-+] system \[System\\\\CurrentControlSet\\\\Control\\\\Class\\\\\{4D36E96[8E]-E325-11CE-BFC1-08002BE10318\}[]\\]",
    r"^[-+] (system|user) \[(System\\\\CurrentControlSet\\\\Hardware Profiles\\\\Current\\\\Software\\\\Fonts|Software\\\\Wine\\\\Fonts)\]",
]

# What may differ after an installation and its removal besides: the
# uninstaller, which stays until Windows restarts and is scheduled for
# removal then.
UNINSTALL_LEFTOVERS = [
    r"^\+ f \./windows/untarn\.exe$",
    r'^\+ system \[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\] "PendingFileRenameOperations"=str\(7\):"\\\\\?\?\\\\C:\\\\windows\\\\untarn\.exe\\0\\0"$',
]


def _sorted_c(lines):
    return sorted(lines, key=lambda s: s.encode("utf-8", "surrogateescape"))


def _files(prefix):
    listing = subprocess.run(["find", ".", "-printf", r"%y %p\n"], cwd=Path(prefix) / "drive_c",
                             capture_output=True, check=True).stdout
    return _sorted_c(listing.decode("utf-8", "surrogateescape").splitlines())


def _registry(prefix):
    lines = []
    for hive in ("system", "user", "userdef"):
        key, line = "", ""
        raw = (Path(prefix) / f"{hive}.reg").read_bytes().decode("utf-8", "surrogateescape")
        for text in raw.split("\n"):
            if text.startswith("#"):
                continue
            if text.startswith("["):
                key = f"{hive} " + re.sub(r"\] [0-9]+$", "]", text)
                lines.append(key)
                continue
            if key == "" or text == "":
                continue
            part = text.lstrip(" ") if line else text
            line += part
            if text.endswith("\\"):
                line = line[:-1]
                continue
            lines.append(f"{key} {line}")
            line = ""
    return _sorted_c(lines)


class Snapshot:
    def __init__(self, prefix):
        self.files = _files(prefix)
        self.registry = _registry(prefix)


def _diff(before, after):
    """The lines that differ between two sorted lists, "- " gone, "+ " new."""
    old, new = set(before), set(after)
    gone = [f"- {line}" for line in before if line not in new]
    came = [f"+ {line}" for line in after if line not in old]
    return gone + came


def take(prefix):
    """The prefix's snapshot, once its Wine processes have written the
    registry files."""
    flush_prefix(prefix)
    return Snapshot(prefix)


def differences(before, prefix):
    """Every line by which the prefix now differs from the snapshot before."""
    after = take(prefix)
    return _diff(before.files, after.files) + _diff(before.registry, after.registry)


def unexpected(diff, allowed):
    patterns = [re.compile(p) for p in WINE_SESSION_KEYS + list(allowed)]
    return [line for line in diff if not any(p.search(line) for p in patterns)]
