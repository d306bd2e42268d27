"""Unattended installations and upgrades: the setup program's options (a
silent installation and its log, a destination, the list of options), the
uninstaller's quiet command, the earlier installation's place proposed, an
upgrade's log keeping the earlier version's files, and the version guard."""

import subprocess

import pytest

from harness.install import INSTALL_DIR, check_installed
from harness.tables import scenario

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink"


def test_silent_install(e2e):
    e2e.run(e2e.bed.setup, args=["/S", r"/LOG=C:\setup.log"])
    check_installed(e2e.bed.product, e2e.prefix)
    log = (e2e.c / "setup.log").read_bytes()
    assert b"Tarnlink has been installed.\r" in log.split(b"\n"), f"setup.log: {log!r}"


def test_silent_install_dir(e2e):
    e2e.run(e2e.bed.setup, args=["/S", r"/D=C:\Other Dir\Tarnlink"])


def test_silent_locked(e2e):
    # An immutable destination: nothing installed, and the log says why.
    dest = e2e.prefix / INSTALL_DIR
    dest.mkdir(parents=True)
    e2e.snapshot_before()
    subprocess.run(["chattr", "+i", dest], check=True)
    e2e.at_exit(lambda: subprocess.run(["chattr", "-i", dest], stderr=subprocess.DEVNULL))
    e2e.run(e2e.bed.setup, 1603, args=["/s", r"/log=C:\setup.log"])
    subprocess.run(["chattr", "-i", dest], check=True)
    log = (e2e.c / "setup.log").read_text(errors="replace")
    assert ("Error: Setup cannot create the directory C:\\Program Files\\Tarnlink\\~Setup.tmp: "
            "Access denied.") in log, f"setup.log: {log}"
    e2e.check_prefix_unchanged(r"^\+ f \./setup\.log$")


def test_silent_unknown_option(e2e):
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, 1639, args=["/S", "/X"])
    e2e.check_prefix_unchanged()


@pytest.mark.parametrize("expected,args", [
    scenario("help-option", 0, ["/?"]),
    scenario("unknown-option", 1639, ["/X"]),
])
def test_options_box(e2e, expected, args):
    e2e.run(e2e.bed.setup, expected, args=args)


def test_silent_uninstall(e2e):
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup)
    e2e.check_prefix_restored()


def test_remembered_destination(e2e):
    e2e.run(e2e.bed.setup)


def test_upgrade_carries_log(e2e):
    # The earlier installation of the first part gets a file that only it
    # installed, with its "Copy: " line; the one removal takes it too.
    def earlier_version_file(e2e):
        log = e2e.prefix / INSTALL_DIR / "install.log"
        (e2e.prefix / INSTALL_DIR / "OLDHELP.HLP").write_bytes(b"old help\r\n")
        lines = log.read_bytes().split(b"\r\n")
        lines.insert(2, rb"Copy: C:\Program Files\Tarnlink\OLDHELP.HLP")
        log.write_bytes(b"\r\n".join(lines))

    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, between=earlier_version_file)
    e2e.check_prefix_restored()


def newer_version_installed(e2e):
    """Tarnlink 3.0 registered as installed."""
    e2e.reg("add", UNINSTALL_KEY, "/v", "DisplayVersion", "/d", "3.0", "/f")
    e2e.reg("add", UNINSTALL_KEY, "/v", "InstallLocation", "/d", r"C:\Program Files\Tarnlink", "/f")


def test_version_guard(e2e):
    newer_version_installed(e2e)
    e2e.run(e2e.bed.setup)


def test_version_guard_silent(e2e):
    newer_version_installed(e2e)
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, 1638, args=["/S"])
    e2e.check_prefix_unchanged()


def test_version_guard_force(e2e):
    newer_version_installed(e2e)
    e2e.run(e2e.bed.setup, args=["/S", "/FORCE"])
