"""The uninstaller against tampered logs and planted links. Each row is a
real installation, then the row's tampering from outside the prefix, then
the removal through the uninstall entry, answering what the uninstaller
shows. Every row then compares the prefix before the installation with the
prefix after the removal: whatever the log said, everything outside the
product's own files and keys must be as it was."""

import os
import re
import subprocess
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Optional

import pytest

from harness.install import INSTALL_DIR, earlier_install, fail
from harness.snapshot import UNINSTALL_LEFTOVERS
from harness.wine import flush_prefix

# The product's own files and keys, which an installation adds and a removal
# takes away again: the differences every row allows besides Wine's own and
# the uninstaller's leftovers. (The registry files list a key without values
# only while it has no subkeys either, so the uninstall key's own line comes
# and goes with the product's entry.)
PRODUCT_OWN = [
    r"^[-+] [fdl] \./Program Files/Tarnlink(/|$)",
    r"^[-+] [fdl] \./windows/untarn\.exe$",
    r"^[-+] [fd] .*/Tarnlink\.lnk$",
    r"^[-+] system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\(Uninstall\\\\Tarnlink|App Paths\\\\Tarnlink\.exe)\]",
    r"^[-+] system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\]$",
    r"^[-+] system \[Software\\\\Classes\\\\ftp\\\\(DefaultIcon|shell\\\\open\\\\command)\] @=",
    r'^[-+] user \[Software\\\\Halyard\] "(User|Pass)"=',
]
QUESTION = "Are you sure you want to remove Tarnlink and all of its components?"


def install_steps(install):
    """The robot's steps for walking the setup to its end: fresh, backup,
    existing (the destination exists already) or custom (the build that asks
    for credentials)."""
    steps = ['window "Tarnlink"', 'click "&Next >>"']
    if install == "custom":
        steps += ['type Edit#1 "anna.berg"', 'type Edit#2 "Pa55 word!"', 'click "&Next >>"']
    steps.append('click "&Next >>"')
    if install != "existing":
        steps.append("confirm yes")
    steps.append(f'confirm {"yes" if install == "backup" else "no"} "Do you want to backup replaced files ?"')
    steps += ["timeout 120", 'window "Tarnlink"', 'expect "Click Finish to complete Setup." visible',
              "timeout 10", 'click "Finish"',
              f'wait-exit {"SetupProgCustom.exe" if install == "custom" else "SetupProg.exe"}']
    return steps


def removal_steps(caption, text, exit_status, question):
    """The removal: started as the system starts it, Yes to its question
    (unless it refuses at once), then the dialog it ends with."""
    steps = ["mark",
             r'start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString']
    if caption != "Error":
        steps.append(f'confirm yes "{question}"')
    steps += [f'window "{caption}"', f'expect-text-has Static#2 "{text}"',
              'elapsed "from its start to its last dialog"', f'answer "{caption}" OK',
              f"expect-exit {exit_status}"]
    return steps


def log_path(e2e):
    return e2e.prefix / INSTALL_DIR / "install.log"


def log_insert(e2e, *lines, after=None):
    """Lines put into the install log, each ended by CR LF: before its last
    line, or after its first AFTER lines."""
    log = log_path(e2e)
    old = log.read_bytes().splitlines(keepends=True)
    at = len(old) - 1 if after is None else after
    new = [line.encode() + b"\r\n" for line in lines]
    log.write_bytes(b"".join(old[:at] + new + old[at:]))


def removed_all(e2e, diff):
    """Nothing of the installation is left where a row removes it all."""
    left = [line for line in diff if re.search(
        r"^\+ [fdl] \./Program Files/Tarnlink(/|$)|^\+ system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\(Uninstall\\\\Tarnlink|App Paths)", line)]
    if left:
        fail("the removal left:\n" + "\n".join(left))


def victim_in_windows(e2e):
    (e2e.c / "windows/victim.txt").write_bytes(b"victim\r\n")


# Shortcut files of others, and one in the system directory, that the log
# then claims as the product's.
OTHERS_LINKS = ["users/Public/Desktop/Other.lnk",
                "ProgramData/Microsoft/Windows/Start Menu/Programs/Other.lnk",
                "windows/system32/victim.lnk"]


def others_links(e2e):
    for name in OTHERS_LINKS:
        path = e2e.c / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"not the product's\r\n")


def claim_others_links(e2e):
    log_insert(e2e, *("CreateFile: C:\\" + name.replace("/", "\\") for name in OTHERS_LINKS))


def link_to_windows(e2e):
    # A link to the Windows directory inside the destination, and a file the
    # log claims through it.
    os.symlink("../../windows", e2e.prefix / INSTALL_DIR / "evil")
    log_insert(e2e, r"Copy: C:\Program Files\Tarnlink\evil\victim.txt")


def readme_to_link(e2e):
    # An installed file replaced by a link to a file outside: the link goes,
    # the file it points at stays.
    readme = e2e.prefix / INSTALL_DIR / "README.TXT"
    readme.unlink()
    os.symlink("../../windows/victim.txt", readme)


def other_products_entry(e2e):
    e2e.reg("add", r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Other Product\Sub",
            "/v", "Data", "/d", "kept", "/f")


def log_of_other_product(e2e):
    log = log_path(e2e)
    log.write_bytes(log.read_bytes().replace(b"AppName: Tarnlink\r\n", b"AppName: Other Product\r\n"))


def browser_app_path(e2e):
    # The first "Copy: " line, which names the program, naming others': the
    # browser of a fresh prefix, which has its App Paths entry, and the
    # system's ftp handler, given one here.
    e2e.reg("add", r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\winebrowser.exe", "/ve",
            "/d", r"C:\windows\system32\winebrowser.exe", "/f")


def claim_other_programs(e2e):
    log_insert(e2e, r"Copy: C:\Program Files\Internet Explorer\iexplore.exe",
               r"Copy: C:\windows\system32\winebrowser.exe", after=2)


def make_unwritable(e2e):
    # The destination made immutable after the installation: Wine reports
    # each deletion as done, and the uninstaller finds the files still there.
    e2e.make_immutable(e2e.prefix / INSTALL_DIR)


def unwritable_kept_all(e2e):
    e2e.make_mutable(e2e.prefix / INSTALL_DIR)
    if not log_path(e2e).is_file():
        fail("the install log went")
    if "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tarnlink]" not in \
            (e2e.prefix / "system.reg").read_text(errors="replace"):
        fail("the uninstall entry went")


def huge_log(e2e):
    # A log of 100,000 lines: refused at once, before anything is removed.
    lines = [b"*** Install started: 1/2/2020", b"AppName: Tarnlink"]
    lines += [b"Copy: C:\\Program Files\\Tarnlink\\file%d.txt" % n for n in range(1, 100001)]
    lines.append(b"*** Install Completed: 1/2/2020")
    log_path(e2e).write_bytes(b"".join(line + b"\r\n" for line in lines))


def notes_keep_destination(e2e, diff):
    # The user's files of an earlier installation: the settings file stays
    # with backups declined (the question then names it), and the user's
    # notes keep the destination.
    left = sorted(os.listdir(e2e.prefix / INSTALL_DIR))
    if left != ["notes.txt"]:
        fail(f"the destination holds {left}")


def firms_other_values(e2e):
    # Values and a key of another program of the firm beside the credentials.
    e2e.reg("add", r"HKCU\Software\Halyard", "/v", "Keep", "/d", "mine", "/f")
    e2e.reg("add", r"HKCU\Software\Halyard\Other", "/v", "Data", "/d", "theirs", "/f")


# A directory of the installation with 1,500 listed files, exchanged again
# and again, from outside Wine, with a link to a directory of the Windows
# directory that holds files of the same names, while the uninstaller
# removes it. The uninstaller opens, makes and deletes everything relative
# to the directories it checked and holds. Wine opens relative to a held
# directory too, but follows a link to a directory when asked not to, names
# what it opened by a path it looks up apart, and carries out a deletion by
# that name (after checking that the name still leads to the same file) and
# a rename by names: the walk therefore looks at each directory by its name
# a few times more, and refuses one that is not the same each time. What
# Wine alone still does (a swap between its check and its unlink) is
# counted, not failed; everything else holds: nothing outside is emptied,
# changed or added (no temporary file lands there), and the removal does not
# call itself complete while a listed file stays.
RACING_FILES = 1500


def racing_names():
    return [f"f{n:04}.txt" for n in range(1, RACING_FILES + 1)]


def victims_outside(e2e):
    vict = e2e.c / "windows/vict"
    vict.mkdir()
    for name in racing_names():
        (vict / name).write_text(f"victim {name[1:5]}\n")


def start_racer(e2e):
    dest = e2e.prefix / INSTALL_DIR
    (dest / "data").mkdir()
    for name in racing_names():
        (dest / "data" / name).write_text(f"data {name[1:5]}\n")
    os.symlink("../../windows/vict", dest / "datalink")
    log_insert(e2e, *(f"Copy: C:\\Program Files\\Tarnlink\\data\\{name}" for name in racing_names()))
    racer = e2e.work / "swap_racer"
    subprocess.run(["cc", "-O2", "-o", racer, Path(__file__).parent / "swap_racer.c"], check=True)
    stop = e2e.work / f"{e2e.name}.racer.stop"
    log = open(e2e.work / f"{e2e.name}.racer.log", "wb")
    e2e.racer = subprocess.Popen([racer, dest / "data", dest / "datalink", stop], stdout=log,
                                 stderr=subprocess.STDOUT)
    e2e.at_exit(lambda: (stop.touch(), e2e.racer.wait(30), log.close()))


def stop_racer(e2e):
    (e2e.work / f"{e2e.name}.racer.stop").touch()
    e2e.racer.wait(60)


def nothing_changed_outside(e2e, diff):
    vict = e2e.c / "windows/vict"
    gone = changed = 0
    for name in racing_names():
        path = vict / name
        if not path.exists():
            gone += 1
        elif path.read_text() != f"victim {name[1:5]}\n":
            changed += 1
    e2e.figure(f"racing: {gone} of {RACING_FILES} files outside removed by Wine's unlink by name")
    if changed:
        fail(f"the removal changed {changed} files outside the installation")
    dest = e2e.prefix / INSTALL_DIR
    left = sum(1 for p in dest.rglob("f[0-9][0-9][0-9][0-9].txt") if p.is_file()) if dest.exists() else 0
    e2e.figure(f"racing: {left} of {RACING_FILES} files stayed in the installation")
    if left and (not log_path(e2e).is_file() or
                 "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tarnlink]"
                 not in (e2e.prefix / "system.reg").read_text(errors="replace")):
        fail("files stayed, but the log or the uninstall entry went")


@dataclass
class Rule:
    install: str  # how the setup is walked (install_steps)
    exit: int  # the uninstaller's exit status
    caption: str  # the dialog it ends with: "Error" for a refusal, else "Information" or "Warning"
    text: str  # a part of that dialog's text, in the robot's quoting
    prepare: Optional[Callable] = None  # before the installation
    between: Optional[Callable] = None  # after it, before the removal
    after: Optional[Callable] = None  # after the removal, before the comparison (may undo)
    check: Optional[Callable] = None  # given the differences found
    question: str = QUESTION
    allow: tuple = ()  # differences the row allows besides the product's own
    quiet: bool = False  # the quiet removal, whose outcome the row's check judges


RULES = {
    "links-outside": Rule(
        "fresh", 0, "Information",
        r"Left alone, as they are not part of this installation:\r\n    C:\\users\\Public\\Desktop\\Other.lnk: not part of the installation in C:\\Program Files\\Tarnlink\r\n    C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Other.lnk: not part of the installation in C:\\Program Files\\Tarnlink\r\n    C:\\windows\\system32\\victim.lnk: not part of the installation in C:\\Program Files\\Tarnlink",
        prepare=others_links, between=claim_others_links, check=removed_all),
    "directory-link": Rule(
        "fresh", 1, "Warning",
        r"Could not be removed:\r\n    C:\\Program Files\\Tarnlink\\evil\\victim.txt: not removed, it is reached through the link C:\\Program Files\\Tarnlink\\evil to C:\\windows\r\n",
        prepare=victim_in_windows, between=link_to_windows),
    "file-link": Rule(
        "fresh", 0, "Information",
        r"Removed:\r\n    C:\\Program Files\\Tarnlink\\Tarnlink.exe\r\n    C:\\Program Files\\Tarnlink\\Tarnlink.hlp\r\n    C:\\Program Files\\Tarnlink\\README.TXT\r\n",
        prepare=victim_in_windows, between=readme_to_link, check=removed_all),
    "other-product": Rule(
        "fresh", 2, "Error",
        r"The install log is not one of Tarnlink: it names Other Product.\r\n\r\nNothing has been removed.",
        prepare=other_products_entry, between=log_of_other_product),
    "other-program": Rule(
        "fresh", 0, "Information",
        r"Left alone, as they are not part of this installation:\r\n    C:\\Program Files\\Internet Explorer\\iexplore.exe: not part of the installation in C:\\Program Files\\Tarnlink\r\n    C:\\windows\\system32\\winebrowser.exe: not part of the installation in C:\\Program Files\\Tarnlink",
        prepare=browser_app_path, between=claim_other_programs, check=removed_all),
    "unwritable": Rule(
        "fresh", 1, "Warning",
        r"Could not be removed:\r\n    C:\\Program Files\\Tarnlink\\Tarnlink.exe: it is still there after the system reported it removed\r\n",
        between=make_unwritable, after=unwritable_kept_all),
    "huge-log": Rule(
        "fresh", 2, "Error",
        r"is larger than any installation writes (over 1 MB).\r\n\r\nNothing has been removed.",
        between=huge_log),
    "backups": Rule("backup", 0, "Information",
                    r"\r\n    C:\\Program Files\\Tarnlink\\Backup\\\r\n    C:\\Program Files\\Tarnlink\\\r\n",
                    check=removed_all),
    "kept-settings": Rule(
        "existing", 0, "Information",
        r"Kept, as they hold files that Setup did not install:\r\n    C:\\Program Files\\Tarnlink\\",
        prepare=lambda e2e: earlier_install(e2e.prefix), check=notes_keep_destination,
        question="Are you sure you want to remove Tarnlink and all of its components, including your sites.ini?"),
    "credentials": Rule("custom", 0, "Information", r"HKEY_CURRENT_USER\\Software\\Halyard (Pass)",
                        prepare=firms_other_values, check=removed_all),
    "racing": Rule("fresh", 0, "", "", prepare=victims_outside, between=start_racer,
                   after=stop_racer, check=nothing_changed_outside, quiet=True,
                   allow=(r"^- f \./windows/vict/f[0-9]{4}\.txt$",)),
}

QUIET_REMOVAL = [
    r'start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" QuietUninstallString',
    "timeout 240", "wait-exit untarn.exe"]


@pytest.mark.parametrize("rule", [pytest.param(rule, id=f"uninstall-rule-{name}")
                                  for name, rule in RULES.items()])
def test_uninstall_rule(e2e, rule):
    # The ftp icon key with a value of its own, as another program left it,
    # so that every row shows whether it is put back.
    e2e.reg("add", r"HKCR\ftp\DefaultIcon", "/ve", "/d", r"C:\windows\system32\winebrowser.exe,1", "/f")
    if rule.prepare:
        rule.prepare(e2e)
    e2e.snapshot_before()
    program = e2e.bed.setup_custom if rule.install == "custom" else e2e.bed.setup
    removal = QUIET_REMOVAL if rule.quiet else removal_steps(rule.caption, rule.text, rule.exit,
                                                             rule.question)
    e2e.run(program, steps=install_steps(rule.install), then_steps=removal, between=rule.between)
    flush_prefix(e2e.prefix)
    if rule.after:
        rule.after(e2e)
    diff = e2e.check_prefix_unchanged(*UNINSTALL_LEFTOVERS, *PRODUCT_OWN, *rule.allow)
    if rule.check:
        rule.check(e2e, diff)
