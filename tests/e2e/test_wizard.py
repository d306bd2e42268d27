"""The wizard walked as a user walks it, and the installations it makes:
every page, Cancel and the close question, the browse dialog, a fresh
installation checked file by file and line by line, its removal, declined
and kept removals, reinstallations and the finish page's programs."""

import shutil

import pytest

from harness.tables import scenario

from harness.install import (INSTALL_DIR, check_expanded_files, check_estimated_size, check_holds,
                             check_installed, drive_leading_nowhere, earlier_install,
                             only_file_named)


# The robot's commands tried on its own window, including steps that must fail.
@pytest.mark.parametrize("row", [scenario("robot-selftest", 1), scenario("robot-system-selftest", 2)])
def test_robot_on_its_fixture(e2e, row):
    e2e.run(e2e.bed.fixture)


# The wizard's pages and buttons; the scenario's script checks each.
@pytest.mark.parametrize("expected", [
    scenario("wizard-walk", 0),
    scenario("cancel-and-close", 1602),
    scenario("browse-pick", 1602),
    scenario("finish-run-program", 0),
    scenario("finish-readme", 0),
])
def test_wizard_pages(e2e, expected):
    e2e.run(e2e.bed.setup, expected)


def test_credentials_page(e2e):
    e2e.run(e2e.bed.setup_custom, 1602)


def test_existing_destination(e2e):
    (e2e.prefix / INSTALL_DIR).mkdir(parents=True)
    e2e.run(e2e.bed.setup, 1602)


def test_missing_parents(e2e):
    shutil.rmtree(e2e.c / "Program Files")
    e2e.run(e2e.bed.setup, 1602)


def test_drive_error(e2e):
    drive_leading_nowhere(e2e.prefix)
    e2e.run(e2e.bed.setup, 1602)


def test_install_fresh(e2e):
    # A fresh prefix has the ftp open command but no icon key: give it one too.
    e2e.reg("add", r"HKCR\ftp\DefaultIcon", "/f")
    e2e.run(e2e.bed.setup)
    check_installed(e2e.bed.product, e2e.prefix)
    check_estimated_size(e2e.bed.product, e2e.prefix)


def test_install_custom(e2e):
    e2e.run(e2e.bed.setup_custom)


def test_install_uninstall(e2e):
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup)
    e2e.check_prefix_restored()


def test_uninstall_declined(e2e):
    e2e.run(e2e.bed.setup)
    check_installed(e2e.bed.product, e2e.prefix)


def test_uninstall_kept(e2e):
    e2e.run(e2e.bed.setup)


def test_uninstall_damaged_log(e2e):
    e2e.run(e2e.bed.setup)
    check_expanded_files(e2e.bed.product, e2e.prefix)


def test_reinstall_keep(e2e):
    earlier_install(e2e.prefix)
    e2e.run(e2e.bed.setup)
    dest = e2e.prefix / INSTALL_DIR
    check_holds(only_file_named(dest, "sites.ini"), b"[Sites]\r\nmine=ftp.example.org\r\n")
    check_holds(dest / "notes.txt", b"notes\r\n")
    assert not (dest / "Backup").exists(), "a Backup directory was made"
    check_installed(e2e.bed.product, e2e.prefix, "SITES.INI")


def test_reinstall_backup(e2e):
    earlier_install(e2e.prefix)
    dest = e2e.prefix / INSTALL_DIR
    (dest / "Backup").mkdir()
    (dest / "Backup/Tarnlink.exe").write_bytes(b"an earlier backup\r\n")
    e2e.run(e2e.bed.setup)
    check_holds(dest / "Backup/Tarnlink.exe", b"earlier program\r\n")
    check_holds(dest / "Backup/README.TXT", b"earlier readme\r\n")
    check_holds(dest / "notes.txt", b"notes\r\n")
    check_holds(only_file_named(dest / "Backup", "sites.ini"), b"[Sites]\r\nmine=ftp.example.org\r\n")
    only_file_named(dest, "sites.ini")
    backed_up = sorted(p.name for p in (dest / "Backup").iterdir())
    assert len(backed_up) == 3, f"Backup holds {backed_up}"
    check_installed(e2e.bed.product, e2e.prefix)


def test_ftp_absent(e2e):
    e2e.reg("delete", r"HKCR\ftp", "/f")
    e2e.run(e2e.bed.setup)
    check_installed(e2e.bed.product, e2e.prefix)
