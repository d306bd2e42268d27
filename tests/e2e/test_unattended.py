"""Unattended installations and upgrades: the setup program's options (a
silent installation and its log, a destination, the list of options, the
logs and destinations refused), the uninstaller's quiet command, the
earlier installation's place proposed, installations for all users and for
the current user alone, an upgrade's log keeping the earlier
version's files, the version guard, the ftp values put back, and one setup
and one removal at a time."""

import hashlib
import os
import re

import pytest

from harness import snapshot
from harness.install import (INSTALL_DIR, check_installed, check_replaced_at_restart, reg_file_value,
                             scheduled_renames, shell_folder)
from harness.tables import SCENARIOS, scenario

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink"


def test_silent_install(e2e):
    e2e.run(e2e.bed.setup, args=["/S", r"/LOG=C:\setup.log"])
    check_installed(e2e.bed.product, e2e.prefix)
    log = (e2e.c / "setup.log").read_bytes()
    # Each line after its time, in one fixed form.
    assert any(re.fullmatch(rb"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} Tarnlink has been installed\.\r", line)
               for line in log.split(b"\n")), f"setup.log: {log!r}"


def test_silent_in_use_replaced_at_restart(e2e):
    # A reinstallation while a program holds a file of the earlier one (a
    # changed copy, so that its replacement shows): after the retries the
    # new file waits beside it, the rename is scheduled with the system, the
    # run ends with 3010 and says so; Wine's restart puts the file in place.
    hlp = r"C:\\Program Files\\Tarnlink\\Tarnlink.hlp"
    e2e.run(e2e.bed.setup, args=["/S"], steps=[
        "wait-exit SetupProg.exe", f'write-file "{hlp}" "the earlier help"', f'hold-open "{hlp}"',
        r'start "%TARN_SETUP_PROGRAM% /S /NORESTART /LOG=C:\\setup.log"', "timeout 60",
        "expect-exit 3010", f'release "{hlp}"'])
    target = e2e.prefix / INSTALL_DIR / "Tarnlink.hlp"
    pending = e2e.prefix / INSTALL_DIR / "Tarnlink.hlp.~Setup"
    new_help = (e2e.bed.product.payload / "Tarnlink.hlp").read_bytes()
    assert (r"\??\C:\Program Files\Tarnlink\Tarnlink.hlp.~Setup",
            r"!\??\C:\Program Files\Tarnlink\Tarnlink.hlp") in scheduled_renames(e2e.prefix)
    assert target.read_bytes() == b"the earlier help"
    assert pending.read_bytes() == new_help
    log = (e2e.c / "setup.log").read_text(errors="replace")
    for said in [r"Setup cannot replace C:\Program Files\Tarnlink\Tarnlink.hlp: Sharing violation. "
                 "It stayed so; it is replaced when Windows next starts.",
                 "Tarnlink has been installed.",
                 "Windows must be restarted to finish the installation"]:
        assert said in log, f"setup.log: {log}"
    check_replaced_at_restart(e2e, log, pending)
    assert not any("Tarnlink.hlp" in source for source, _ in scheduled_renames(e2e.prefix))


def test_silent_put_back_incomplete(e2e):
    # A reinstallation with backups that fails (a file held open whose
    # backup cannot be made) while another program holds a backup the run
    # made: the put back says what stayed, and never that everything was
    # put back.
    readme = r"C:\\Program Files\\Tarnlink\\README.TXT"
    backup = r"C:\\Program Files\\Tarnlink\\Backup"
    e2e.run(e2e.bed.setup, args=["/S"], steps=[
        "wait-exit SetupProg.exe", f'hold-open "{readme}"',
        r'start "%TARN_SETUP_PROGRAM% /S /BACKUP /LOG=C:\\setup.log"', "timeout 60",
        rf'expect-file "{backup}\\Tarnlink.hlp" file', rf'hold-open "{backup}\\Tarnlink.exe"',
        "expect-exit 1603", rf'release "{backup}\\Tarnlink.exe"', f'release "{readme}"'])
    log = (e2e.c / "setup.log").read_text(errors="replace")
    assert (r"Error: could not put back C:\Program Files\Tarnlink\Backup\Tarnlink.exe: "
            "Sharing violation") in log, f"setup.log: {log}"
    assert "Setup put back what it changed, except for what is listed above." in log, log
    assert "Everything Setup changed has been put back." not in log, log


def test_progress_only(e2e):
    # /SILENT: the progress window and no other, nothing asked, installed as
    # with /S.
    e2e.run(e2e.bed.setup, args=["/SILENT"], steps=["timeout 120",
                                                   'only-window-until-exit SetupProg.exe Setup'])
    check_installed(e2e.bed.product, e2e.prefix)


def test_silent_install_dir(e2e):
    e2e.run(e2e.bed.setup, args=["/S", r"/D=C:\Other Dir\Tarnlink"])


def test_silent_locked(e2e):
    # An immutable destination: nothing installed, and the log says why.
    dest = e2e.prefix / INSTALL_DIR
    dest.mkdir(parents=True)
    e2e.snapshot_before()
    e2e.make_immutable(dest)
    e2e.run(e2e.bed.setup, 1603, args=["/s", r"/log=C:\setup.log"])
    e2e.make_mutable(dest)
    log = (e2e.c / "setup.log").read_text(errors="replace")
    assert ("Error: Setup cannot create the directory C:\\Program Files\\Tarnlink\\~Setup.tmp: "
            "Access denied.") in log, f"setup.log: {log}"
    e2e.check_prefix_unchanged(r"^\+ f \./setup\.log$")


# Command lines of a silent setup that name a log or a destination it must
# not use, each refused with its message on standard error before anything
# is written: (OPTIONS, EXIT, MESSAGE).
REFUSED_COMMAND_LINES = [
    (r"/LOG=C:\windows", 1639, r"Setup cannot write its log to C:\windows: it is a directory."),
    (r"/LOG=C:\nodir\x.log", 1639,
     r"Setup cannot write its log to C:\nodir\x.log: its directory does not exist."),
    (r"/LOG=C:\link.log", 1639,
     r"Setup cannot write its log to C:\link.log: it is reached through a link (it is C:\victim.txt)."),
    (r"/LOG=C:\windows\win.ini", 1639,
     r"Setup cannot write its log to C:\windows\win.ini: it is a file that is not an earlier log of this program."),
    (r"/D=rel\dir", 1639,
     r"The destination rel\dir cannot be used: it is not a full path on a drive (C:\...) or a share (\\server\share\...)."),
    (r"/D=C:\ads:stream", 1639,
     r"""The destination C:\ads:stream cannot be used: it names a stream (":" after the drive's)."""),
    ("/D=C:\\", 1639, "The destination C:\\ cannot be used: it is the root of a drive or share."),
    (r"/D=C:\a\..\..\b", 1639, r'The destination C:\a\..\..\b cannot be used: it has a ".." part.'),
    (r"/D=C:\Program Files\Tarnlink\..\..\windows", 1639,
     r'The destination C:\Program Files\Tarnlink\..\..\windows cannot be used: it has a ".." part.'),
    (r"/D=C:\a*", 1639,
     r"The destination C:\a* cannot be used: it holds a wildcard or a character that no name holds."),
    (r"/D=C:\Tarn\CON", 1639,
     r"The destination C:\Tarn\CON cannot be used: it has a part that names a device (CON)."),
    (r"/D=\\srv\share\x", 1603, r"Error: Setup cannot create the directory \\srv\share\x: "),
    (r"/USER=anna /PASSFILE=C:\empty.txt", 1603,
     r"Error: The first line of C:\empty.txt is empty: it must hold the FTP password."),
]


def robot_quoted(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def test_silent_refused_paths(e2e):
    # The first command line is the program's own; the robot starts the
    # others. The prefix is compared once after all of them, and the files
    # the log rows aim at keep their bytes.
    (e2e.c / "victim.txt").write_bytes(b"keep me\r\n")
    os.symlink("victim.txt", e2e.c / "link.log")
    (e2e.c / "empty.txt").write_bytes(b"")
    e2e.snapshot_before()
    aimed_at = [e2e.c / "victim.txt", e2e.c / "windows/win.ini"]
    sums = [hashlib.sha256(p.read_bytes()).hexdigest() for p in aimed_at]
    steps = ["no-windows-until-exit SetupProg.exe"]
    for options, status, _ in REFUSED_COMMAND_LINES[1:]:
        program = "%TARN_CUSTOM_SETUP_PROGRAM%" if options.startswith("/USER=") else "%TARN_SETUP_PROGRAM%"
        steps += [f'start "{program} /S {robot_quoted(options)}"', f"expect-exit {status}"]
    options, status, _ = REFUSED_COMMAND_LINES[0]
    e2e.run(e2e.bed.setup, status, args=["/S", options], steps=steps)
    said = e2e.program_log.read_text(errors="replace") + e2e.robot_log.read_text(errors="replace")
    for _, _, message in REFUSED_COMMAND_LINES:
        assert message in said, f"not said: {message}"
    assert sums == [hashlib.sha256(p.read_bytes()).hexdigest() for p in aimed_at], \
        "a file the log rows named changed"
    e2e.check_prefix_unchanged()


def test_silent_slashes(e2e):
    # Forward slashes and a separator at the end: installed as with
    # backslashes (the robot checks the uninstall entry), the log in the
    # canonical form.
    steps = (SCENARIOS / "silent-install-dir.robot").read_text()
    e2e.run(e2e.bed.setup, args=["/S", "/D=C:/Other Dir/Tarnlink/"], steps=steps)
    log = (e2e.c / "Other Dir/Tarnlink/install.log").read_text(errors="replace")
    assert r"Copy: C:\Other Dir\Tarnlink\Tarnlink.exe" in log, f"install.log: {log}"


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


def unix_path(prefix, windows_path):
    """A path of the prefix's drive C as Linux sees it."""
    assert windows_path[:3].upper() == "C:\\", windows_path
    return prefix / "drive_c" / windows_path[3:].replace("\\", "/")


def test_silent_all_users(e2e):
    # Deployed for every user (as with the local system account, which Wine
    # cannot run a program as: its token is always the prefix's user's, see
    # the Elevation unit test): the scenario checks the shortcuts of all
    # users, none is in the user's own Start menu or desktop, and the removal
    # leaves the prefix as before.
    def no_user_shortcuts(e2e):
        for folder in (shell_folder(e2e.prefix, "Start Menu") + r"\Programs",
                       shell_folder(e2e.prefix, "Desktop")):
            link = unix_path(e2e.prefix, folder) / "Tarnlink.lnk"
            assert not link.exists(), f"{link} was made for the user alone"

    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, args=["/S", "/ALLUSERS"], between=no_user_shortcuts)
    e2e.check_prefix_restored()


# What a per-user installation and its removal leave: the user's programs
# folder, and the uninstaller in it, to be deleted at the user's next logon;
# and the system's own keys that hold the user's entries, classes and
# application paths, which a fresh Wine prefix lacks (Windows has them).
USER_LEFTOVERS = [
    r"^\+ user \[Software\\\\Classes\]$",
    r"^\+ user \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\(App Paths|Uninstall)\]$",
    r"^\+ d \./users/[^/]+/AppData/Local/Programs$",
    r"^\+ d \./users/[^/]+/AppData/Local/Programs/Common$",
    r"^\+ f \./users/[^/]+/AppData/Local/Programs/Common/untarn\.exe$",
    r"^\+ user \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunOnce\]",
    # Wine's own colours and window metrics, which it rewrites when its
    # desktop starts cold on a loaded machine (seen once in a full run).
    r"^[-+] user \[Control Panel\\\\(Colors|Desktop|Desktop\\\\WindowMetrics)\] ",
]


def machine_lines(diff):
    """What a difference of the prefix changed of the machine's: below
    HKEY_LOCAL_MACHINE or in the Windows directory (Wine's own session keys
    apart)."""
    return [line for line in snapshot.unexpected(diff, [])
            if line[2:].startswith(("system ", "f ./windows/", "d ./windows/"))]


def test_silent_current_user(e2e):
    # For the user alone: the files in the user's programs folder, the entry,
    # the application path and the ftp command below HKEY_CURRENT_USER, the
    # uninstaller in the user's own folder, and nothing at all written below
    # HKEY_LOCAL_MACHINE or into the Windows directory, neither by the
    # installation nor by its removal.
    local = shell_folder(e2e.prefix, "Local AppData")
    user_reg = e2e.prefix / "user.reg"
    entry = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink"

    def user_value(key, name):
        # Quotes stay escaped in the registry file.
        return (reg_file_value(user_reg, key, name) or "").replace('\\"', '"')

    def installed_for_the_user(e2e):
        installed = unix_path(e2e.prefix, local + r"\Programs\Tarnlink")
        assert (installed / "Tarnlink.exe").is_file(), f"nothing in {installed}"
        assert unix_path(e2e.prefix, local + r"\Programs\Common\untarn.exe").is_file()
        assert reg_file_value(user_reg, entry, "InstallLocation") == local + r"\Programs\Tarnlink"
        assert user_value(entry, "QuietUninstallString") == (
            f'"{local}\\Programs\\Common\\untarn.exe" /S {local}\\Programs\\Tarnlink\\install.log')
        assert user_value(r"Software\Microsoft\Windows\CurrentVersion\App Paths\Tarnlink.exe",
                          "") == local + r"\Programs\Tarnlink\Tarnlink.exe"
        assert user_value(r"Software\Classes\ftp\shell\open\command", "") == (
            f'"{local}\\Programs\\Tarnlink\\Tarnlink.exe" "%1"')
        assert machine_lines(e2e.differences()) == []

    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, args=["/S", "/CURRENTUSER"], between=installed_for_the_user)
    diff = e2e.check_prefix_unchanged(*USER_LEFTOVERS)
    assert machine_lines(diff) == []
    assert user_value(r"Software\Microsoft\Windows\CurrentVersion\RunOnce",
                      "Tarnlink Uninstall").endswith(
        f'/c del /f /q "{local}\\Programs\\Common\\untarn.exe"'), "the uninstaller stays for good"


def test_wizard_current_user(e2e):
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, args=["/CURRENTUSER"])
    assert machine_lines(e2e.check_prefix_unchanged(*USER_LEFTOVERS)) == []


FTP_COMMAND = r"system \[Software\\\\Classes\\\\ftp\\\\shell\\\\open\\\\command\] @="


def test_uninstall_ftp_value(e2e):
    # The ftp command of before, as the uninstall entry keeps it, changed
    # into an expandable command between the installation and the removal:
    # it is not put back, the setup's command goes, and the report says so.
    def expandable_command(e2e):
        e2e.reg("add", UNINSTALL_KEY, "/v", "PreviousFtpCommand", "/t", "REG_EXPAND_SZ", "/d",
                "cmd.exe /c calc.exe & %1", "/f")

    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, args=["/S"], steps=["no-windows-until-exit SetupProg.exe"], then_steps=[
        r'start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString',
        'confirm yes "Are you sure you want to remove Tarnlink and all of its components?"',
        'window "Information"',
        r'expect-text-has Static#2 "HKEY_CLASSES_ROOT\\ftp\\shell\\open\\command (default value): the value it held before is not put back, as it is not plain text of at most 2048 characters"',
        'answer "Information" OK', "expect-exit 0"], between=expandable_command)
    diff = e2e.check_prefix_restored("^- " + FTP_COMMAND)
    assert any(re.search("^- " + FTP_COMMAND, line) for line in diff), \
        "the ftp command of before is still there"


def test_second_uninstall(e2e):
    # Two removals at once: the first waits at its question, the quiet one
    # started meanwhile ends at once with 1618 and removes nothing; the first
    # then removes everything.
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup, args=["/S"], steps=["no-windows-until-exit SetupProg.exe"], then_steps=[
        r'start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" UninstallString',
        'window "Confirm"',
        r'start-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink" QuietUninstallString',
        "expect-exit 1618",
        r'expect-file "C:\\Program Files\\Tarnlink\\install.log" file',
        'confirm yes "Are you sure you want to remove Tarnlink and all of its components?"',
        'window "Information"', 'answer "Information" OK', "wait-exit untarn.exe"])
    e2e.check_prefix_restored()


def test_foreign_mutex(e2e):
    # Another program holds the setup's name, in its earlier form and in the
    # global one, as any program may make them: the setup installs all the same.
    e2e.run(e2e.bed.setup, args=["/S", "/?"], steps=[
        "wait-exit SetupProg.exe", r'hold-mutex "Local\\Tarnlink Setup"',
        r'hold-mutex "Global\\Tarnlink Setup"', 'start "%TARN_SETUP_PROGRAM% /S"', "timeout 120",
        "expect-exit 0"])
    check_installed(e2e.bed.product, e2e.prefix)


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
