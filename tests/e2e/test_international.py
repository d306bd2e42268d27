"""Users beyond ASCII, 96 DPI and the mouse: a destination and a profile
named outside ASCII, the keyboard alone, the wizard at 144 and 192 DPI, and
the wizard and the uninstaller in the user's language or /LANG='s."""

import pytest

from harness.install import drive_leading_nowhere
from harness.tables import scenario
from harness.wine import flush_prefix, language_env, winpath


def test_install_non_ascii(e2e):
    # A folder C:\日本語 to install into; the snapshot follows it.
    (e2e.c / "日本語").mkdir()
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup)
    e2e.check_prefix_restored()


PROFILE = "Jürgen Ελληνικά 日本"


def test_profile_non_ascii(e2e):
    # The profile's folders named outside ASCII, as Wine names a profile after
    # the Unix user: the user's shell folders point into C:\users\Jürgen
    # Ελληνικά 日本, whose folders exist (the shortcuts' folders are kept by
    # the uninstaller, as a real profile's are).
    profile = e2e.c / "users" / PROFILE
    roaming = r"AppData\Roaming\Microsoft\Windows"
    for folder in ("Desktop", roaming + r"\SendTo", roaming + r"\Start Menu\Programs"):
        (profile / folder.replace("\\", "/")).mkdir(parents=True)
    win_profile = "C:\\\\users\\\\" + PROFILE
    text = "Windows Registry Editor Version 5.00\r\n"
    for key in ("Shell Folders", "User Shell Folders"):
        text += f"\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\{key}]\r\n"
        text += f'"Desktop"="{win_profile}\\\\Desktop"\r\n'
        text += f'"SendTo"="{win_profile}\\\\{roaming.replace(chr(92), chr(92) * 2)}\\\\SendTo"\r\n'
        text += f'"Start Menu"="{win_profile}\\\\{roaming.replace(chr(92), chr(92) * 2)}\\\\Start Menu"\r\n'
    reg_file = e2e.work / f"{e2e.name}.profile.reg"
    reg_file.write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    e2e.wine("regedit", "/S", winpath(reg_file))
    reg_file.unlink()
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup)
    e2e.check_prefix_restored()


def test_keyboard(e2e):
    e2e.run(e2e.bed.setup)


def test_keyboard_credentials(e2e):
    e2e.run(e2e.bed.setup_custom, 1602)


def test_keyboard_error_dialog(e2e):
    drive_leading_nowhere(e2e.prefix)
    e2e.run(e2e.bed.setup, 1602)


# The display at 144 and 192 DPI, as Wine's own setting gives it; the
# prefix's processes end so that the next one starts with it.
@pytest.mark.parametrize("dpi", [scenario("dpi-144", 144), scenario("dpi-192", 192)])
def test_high_dpi(e2e, dpi):
    e2e.reg("add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
    flush_prefix(e2e.prefix)
    e2e.run(e2e.bed.setup, 1602)


# The user's language, as Wine takes it from LANG: the wizard's pages, its
# questions and the browse dialog in it, then the removal: in German by the
# user's language, after the Japanese installation by /LANG=es.
@pytest.mark.parametrize("locale", [scenario("wizard-german", "de_DE"),
                                    scenario("wizard-japanese", "ja_JP")])
def test_wizard_in_users_language(e2e, locale):
    e2e.run(e2e.bed.setup, env=language_env(e2e.work, locale))


def test_lang_option(e2e):
    e2e.run(e2e.bed.setup, 1602, args=["/LANG=fr"], env=language_env(e2e.work, "de_DE"))
