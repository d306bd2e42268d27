"""Installations that do not go as planned: a file in use, Cancel, Alt+F4,
every failure, a damaged setup, a destination that cannot be used, links and
a second setup. Every test that must leave nothing compares the whole prefix
(every file under drive_c, every key and value of the registry files) before
and after; scenarios/NAME.robot holds each one's steps."""

import os
import subprocess

import pytest

from harness.install import (INSTALL_DIR, check_holds, check_installed, check_replaced_at_restart,
                             damaged_setup, drive_leading_nowhere, earlier_install,
                             scheduled_renames)
from harness.tables import SCENARIOS, scenario

SHELL_FOLDERS_DELETED = r"^- user \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders\]"


# Runs that must leave the prefix exactly as it was, and what each may change
# besides (the scenario's script makes its own trouble: a locked registry
# key, deleted shell folders, a second setup started).
@pytest.mark.parametrize("expected,allowed", [
    scenario("close-during-run", 1602, ()),
    scenario("second-setup", 1602, ()),
    # A volatile key is not written to the registry files: the uninstall
    # key's subkeys are missing from them afterwards.
    scenario("registry-locked", 1603,
             (r"^- system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall[]\\]",)),
    scenario("shell-folders-missing", 1603, (SHELL_FOLDERS_DELETED,)),
    scenario("shell-folder-unknown", 1603, (SHELL_FOLDERS_DELETED,)),
])
def test_run_leaves_nothing(e2e, expected, allowed):
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, expected)
    e2e.check_prefix_unchanged(*allowed)


# Rows that remove the earlier installation in the end: the prefix as before
# the first installation.
@pytest.mark.parametrize("row", [scenario("file-in-use-cancel", 1), scenario("killed-reinstall", 2)])
def test_reinstall_stopped_then_removed(e2e, row):
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup)
    e2e.check_prefix_restored()


def test_killed_first_install(e2e):
    # A file held open where the install log goes stops the first
    # installation there for the kill, after its shortcuts are made; then
    # only the uninstaller from the list of installed programs runs, and puts
    # back what the killed run left. The file stays as it was.
    dest = e2e.prefix / INSTALL_DIR
    dest.mkdir(parents=True)
    (dest / "install.log").write_bytes(b"not a log\r\n")
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, 9)  # killed
    e2e.check_prefix_restored()


def test_file_in_use_retry(e2e):
    e2e.run(e2e.bed.setup)
    check_installed(e2e.bed.product, e2e.prefix, "SITES.INI")  # the first installation's is kept


def test_file_in_use_restart(e2e):
    # The wizard's third choice: the held file stays as it was until Wine's
    # restart, the new one waits beside it, scheduled; the log (/LOG= in the
    # wizard) has each step after its time, the question and its answer.
    e2e.run(e2e.bed.setup)
    target = e2e.prefix / INSTALL_DIR / "Tarnlink.hlp"
    pending = e2e.prefix / INSTALL_DIR / "Tarnlink.hlp.~Setup"
    assert (r"\??\C:\Program Files\Tarnlink\Tarnlink.hlp.~Setup",
            r"!\??\C:\Program Files\Tarnlink\Tarnlink.hlp") in scheduled_renames(e2e.prefix)
    check_holds(target, b"the earlier help")
    check_holds(pending, (e2e.bed.product.payload / "Tarnlink.hlp").read_bytes())
    log = (e2e.c / "setup.log").read_text(errors="replace")
    for said in ["Tarnlink Setup 2.51, with its wizard.", "Copying Files", "  Tarnlink.hlp",
                 r"Setup cannot replace C:\Program Files\Tarnlink\Tarnlink.hlp: Sharing violation. "
                 "Replace at restart.", "Tarnlink has been installed."]:
        assert said in log, f"setup.log: {log}"
    check_replaced_at_restart(e2e, log, pending)


def test_alt_f4(e2e):
    e2e.run(e2e.bed.setup)
    check_installed(e2e.bed.product, e2e.prefix)


def test_destination_readonly(e2e):
    # The destination exists and is immutable, which stops root too; the
    # flag goes again before the prefix is deleted, also after a failure.
    dest = e2e.prefix / INSTALL_DIR
    dest.mkdir(parents=True)
    e2e.snapshot_before()
    e2e.make_immutable(dest)
    e2e.run(e2e.bed.setup, 1603)
    e2e.make_mutable(dest)
    e2e.check_prefix_unchanged()


def test_disk_full(e2e):
    # Drive R: on a tmpfs of 32 KiB, too small for the product's program
    # (Tarnlink.exe, some 53 KB), the first file the setup places;
    # mounted beside the prefix, not in it, so that deleting the prefix
    # never meets the mount.
    small_drive = e2e.work / "disk-full.small-drive"
    small_drive.mkdir()
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=32k", "tmpfs", small_drive], check=True)
    e2e.at_exit(lambda: subprocess.run(["umount", small_drive], stderr=subprocess.DEVNULL))
    os.symlink(small_drive, e2e.prefix / "dosdevices/r:")
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, 1603)
    left = os.listdir(small_drive)
    assert not left, f"R: holds: {left}"
    e2e.check_prefix_unchanged()


# A copy of the setup program damaged where the row says: every one stops
# before anything is written.
@pytest.mark.parametrize("what", [
    scenario("damaged-setup", "data"), scenario("damaged-name", "name"),
    scenario("damaged-date", "date")])
def test_damaged_setup(e2e, what):
    program = e2e.work / f"damaged-{what}/SetupProg.exe"
    damaged_setup(e2e.bed.setup, program, what)
    e2e.snapshot_before()
    steps = (SCENARIOS / "damaged-setup.robot").read_text()
    e2e.run(program, 1603, steps=steps)
    e2e.check_prefix_unchanged()


def test_backup_fails(e2e):
    # An earlier installation whose destination holds a file named Backup.
    earlier_install(e2e.prefix)
    (e2e.prefix / INSTALL_DIR / "Backup").write_bytes(b"not a directory\r\n")
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, 1602)
    e2e.check_prefix_unchanged()


def test_link_in_destination(e2e):
    # An earlier installation whose README.TXT is a link to a file outside.
    earlier_install(e2e.prefix)
    victim = e2e.c / "windows/victim.txt"
    victim.write_bytes(b"not the product's\r\n")
    readme = e2e.prefix / INSTALL_DIR / "README.TXT"
    readme.unlink()
    os.symlink("../../windows/victim.txt", readme)
    e2e.run(e2e.bed.setup)
    assert not readme.is_symlink(), "README.TXT is still a link"
    check_holds(victim, b"not the product's\r\n")
    check_installed(e2e.bed.product, e2e.prefix, "SITES.INI")


# Destinations refused on the destination page, before anything is written:
# one that would be 248 characters long, a file where it would be, and one
# on a drive that leads nowhere (given with /D=).
def test_long_destination(e2e):
    (e2e.c / ("Long" + "x" * 232)).mkdir()
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, 1602)
    e2e.check_prefix_unchanged()


def test_destination_file(e2e):
    (e2e.c / "Tarnlink").write_bytes(b"a file\r\n")
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, 1602)
    e2e.check_prefix_unchanged()


def test_unmapped_drive(e2e):
    drive_leading_nowhere(e2e.prefix)
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, 1602, args=[r"/D=R:\Tarnlink"])
    e2e.check_prefix_unchanged()
