"""Setup programs made from product descriptions: Tarnlink's and the sample
product's installed side by side and removed one after the other, a
product whose names, texts and files go beyond ASCII installed and removed,
a product signed by ./package.sh --sign installed, the sample's conditions
on the machine not met, and its winget manifest read back against the real
program."""

import hashlib
import re
import shutil
import subprocess

import yaml

from harness.wine import ROOT

UNINSTALL_KEY = r"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kieselrechner Grüße"
DESTINATION = r"C:\\Program Files\\Kieselrechner Grüße"


def test_two_products(e2e):
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup)
    # Both uninstallers stay until Windows restarts, both scheduled for removal.
    e2e.check_prefix_unchanged(
        r"^\+ f \./windows/(untarn|qnremove)\.exe$",
        r'^\+ system \[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\] "PendingFileRenameOperations"=str\(7\):"\\\\\?\?\\\\C:\\\\windows\\\\qnremove\.exe\\0\\0\\\\\?\?\\\\C:\\\\windows\\\\untarn\.exe\\0\\0"$')


def test_product_non_ascii(e2e):
    # "Kieselrechner Grüße" (product/samples/kieselrechner): its programs'
    # version resources carry the texts as written and their manifests as
    # XML, and a silent installation puts Grüße.txt, Übersicht\Straße.txt and
    # grüßeweg.exe under their names, the uninstall entry and the shortcuts
    # named after the product; the program starts with its name in its
    # caption, and the quiet removal takes it all away again.
    products = e2e.bed.build / "products/kieselrechnergre"
    setup = products / "SetupProg.exe"
    description = "Kieselrechner für Grüße & Rechnungen <klein>"
    for program, text in ((setup, "Kieselrechner Grüße Setup"),
                          (products / "grüßeweg.exe", "Kieselrechner Grüße Uninstall"),
                          (products / "payload/Kieselrechner.exe", description)):
        marks = program.read_bytes()
        for version_text in (text, "Kieselwerk Müller & Söhne"):
            assert (version_text + "\0").encode("utf-16-le") in marks, \
                f"{program}: no version text {version_text!r}"
    xml = description.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    assert f"<description>{xml}</description>".encode() in marks, "the manifest's description is not XML"
    e2e.snapshot_before()
    e2e.run(setup, args=["/S"], steps=[
        "no-windows-until-exit SetupProg.exe",
        f'expect-file "{DESTINATION}\\\\Grüße.txt" file',
        f'expect-file "{DESTINATION}\\\\Übersicht\\\\Straße.txt" file',
        f'expect-file "{DESTINATION}\\\\Kieselrechner.exe" file',
        'expect-file "C:\\\\windows\\\\grüßeweg.exe" file',
        f'expect-reg "{UNINSTALL_KEY}" DisplayName sz "Kieselrechner Grüße"',
        f'expect-reg "{UNINSTALL_KEY}" Publisher sz "Kieselwerk Müller & Söhne"',
        f'expect-reg "{UNINSTALL_KEY}" QuietUninstallString sz '
        f'"\\"C:\\\\windows\\\\grüßeweg.exe\\" /S {DESTINATION}\\\\install.log"',
        f'expect-link Desktop "Kieselrechner Grüße.lnk" "{DESTINATION}\\\\Kieselrechner.exe" '
        f'"Kieselrechner Grüße" "{DESTINATION}\\\\" ",0"',
        f'expect-link "Start Menu\\\\Programs" "Kieselrechner Grüße.lnk" "{DESTINATION}\\\\Kieselrechner.exe" '
        f'"Kieselrechner Grüße" "{DESTINATION}\\\\" ",0"',
        f'start "\\"{DESTINATION}\\\\Kieselrechner.exe\\""',
        'window "Kieselrechner Grüße 1.0"',
        "close",
        "expect-exit 0",
        f'start-reg "{UNINSTALL_KEY}" QuietUninstallString',
        "no-windows-until-exit grüßeweg.exe",
        "expect-exit 0",
        f'expect-file "{DESTINATION}" missing',
    ])
    # Its uninstaller stays until Windows restarts, scheduled for removal.
    e2e.check_prefix_unchanged(
        r"^\+ f \./windows/grüßeweg\.exe$",
        r'^\+ system \[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\] "PendingFileRenameOperations"=str\(7\):"\\\\\?\?\\\\C:\\\\windows\\\\gr\\xfc\\x00dfeweg\.exe\\0\\0"$')


def test_signed_product(e2e):
    # A certificate of the test's own and a signing command that uses it:
    # ./package.sh --sign signs the programs that go into the archive and
    # the setup program; each verifies, and the signed setup still passes
    # its archive's digest check and installs.
    work = e2e.work / "signed-product"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir()
    key, cert = work / "key.pem", work / "cert.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=Tarnlink test signer", "-addext", "extendedKeyUsage=codeSigning"],
                   check=True, capture_output=True)
    signer = work / "sign.sh"
    signer.write_text(f'osslsigncode sign -certs "{cert}" -key "{key}" -n "Quillnote Signed" '
                      '-in "$1" -out "$1.signed" >/dev/null && mv "$1.signed" "$1"\n')
    product = work / "quillnote"
    shutil.copytree(ROOT / "product/samples/quillnote", product)
    ini = product / "product.ini"
    ini.write_text(ini.read_text().replace("Name = Quillnote", "Name = Quillnote Signed"))
    made = subprocess.run([ROOT / "package.sh", "--sign", f'sh "{signer}"', ini], capture_output=True, text=True)
    assert made.returncode == 0, made.stdout + made.stderr
    setup = ROOT / "build/package/quillnotesigned/1.2/Setup-Quillnote Signed-1.2.exe"
    assert f"package: {setup}\n" in made.stdout, made.stdout
    assert re.search(r"^package: Setup-Quillnote Signed-1\.2\.exe: \d+ bytes", made.stdout, re.M), made.stdout
    # Its winget manifest beside it, of the signed program, and the word
    # that it names no download address yet.
    manifest = setup.parent / "HarrowLane.QuillnoteSigned.installer.yaml"
    assert f"package: the winget manifest: {manifest}\n" in made.stdout, made.stdout
    installer, = yaml.safe_load(manifest.read_text(encoding="utf-8"))["Installers"]
    assert installer["InstallerSha256"] == hashlib.sha256(setup.read_bytes()).hexdigest().upper()
    assert "the winget manifest has no InstallerUrl" in made.stderr, made.stderr

    # The archive the setup carries, expanded by the archiver of the build
    # machine: every program in it is signed.
    tree = ROOT / "build/package/quillnotesigned/build"
    archive = tree / "products/quillnotesigned/product.arc"
    assert archive.read_bytes() in setup.read_bytes(), "the setup does not carry the archive"
    expanded = work / "expanded"
    expanded.mkdir()
    subprocess.run([tree / "host-tools/tools/tcompress", "x", "-q", "-C", expanded, archive], check=True)
    programs = sorted(p for p in expanded.rglob("*") if p.suffix.lower() == ".exe")
    assert [p.name for p in programs] == ["Quillnote.exe", "qnremove.exe"]
    for program in programs + [setup]:
        verified = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", program],
                                  capture_output=True, text=True)
        assert verified.returncode == 0 and "Signature verification: ok" in verified.stdout, \
            f"{program.name}: {verified.stdout}{verified.stderr}"

    e2e.run(setup, args=["/S"], steps=[
        f'no-windows-until-exit "{setup.name}"',
        r'expect-file "C:\\Program Files\\Quillnote\\Quillnote.exe" file',
        r'expect-file "C:\\windows\\qnremove.exe" file',
        r'expect-reg "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillnote Signed" '
        r'DisplayVersion sz "1.2"',
    ])


UNINSTALL_ROOT = r"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
NEEDS_WINDOWS_7 = "Quillnote needs Windows 6.1 or later; this computer has Windows 6.0.6002."


def windows_vista(e2e):
    """The prefix's Windows (Wine's own is 7), as Wine reports it to every
    program it starts."""
    e2e.reg("add", r"HKCU\Software\Wine", "/v", "Version", "/d", "vista", "/f")


def test_condition_not_met_silent(e2e):
    # Quillnote needs Windows 7 (MinWindows 6.1): on Vista a silent setup
    # writes nothing but its log, which says why, and ends with 1603.
    windows_vista(e2e)
    e2e.snapshot_before()
    e2e.run(e2e.bed.build / "products/quillnote/SetupProg.exe", 1603, args=["/S", r"/LOG=C:\setup.log"],
            steps=["no-windows-until-exit SetupProg.exe"])
    log = (e2e.c / "setup.log").read_bytes().decode(errors="replace")
    assert f"Error: {NEEDS_WINDOWS_7}\r\n" in log, f"setup.log: {log}"
    assert NEEDS_WINDOWS_7 in e2e.program_log.read_text(errors="replace"), "not said on standard error"
    e2e.check_prefix_unchanged(r"^\+ f \./setup\.log$")


def test_condition_not_met_wizard(e2e):
    # The same with the wizard: the message before any page, then 1603.
    windows_vista(e2e)
    e2e.snapshot_before()
    e2e.run(e2e.bed.build / "products/quillnote/SetupProg.exe", 1603, steps=[
        'window "Error"', f'expect-text Static#2 "{NEEDS_WINDOWS_7}"', 'answer "Error" OK',
        "wait-exit SetupProg.exe"])
    e2e.check_prefix_unchanged()


def test_winget_manifest(e2e):
    # The manifest the build writes beside Quillnote's setup program, read
    # back: its installer's SHA-256 is the program's; each of its switches is
    # one the program's /? box lists (with its value's name for winget's
    # token), and a progress-only mode only where the box has /SILENT; its
    # return codes are the setup's statuses, each with its response, and the
    # real program ends with the code of each response driven here (another
    # setup running, a command line not valid, cancelled, a newer version,
    # a Windows too old); its ProductCode is the uninstall entry's key.
    products = e2e.bed.build / "products/quillnote"
    setup = products / "SetupProg.exe"
    manifest = yaml.safe_load((products / "HarrowLane.Quillnote.installer.yaml").read_text(encoding="utf-8"))
    installer, = manifest["Installers"]
    assert installer["InstallerSha256"] == hashlib.sha256(setup.read_bytes()).hexdigest().upper()
    assert (manifest["ManifestType"], manifest["ManifestVersion"]) == ("installer", "1.6.0")
    assert (manifest["PackageIdentifier"], manifest["PackageVersion"]) == ("HarrowLane.Quillnote", "1.2")
    assert (manifest["InstallerType"], manifest["UpgradeBehavior"]) == ("exe", "install")
    assert manifest["MinimumOSVersion"] == "6.1.0.0"
    assert (installer["Architecture"], installer["Scope"]) == ("x64", "machine")
    assert installer["InstallerUrl"].startswith("https://example.invalid/"), "not the placeholder"

    header = (ROOT / "product/exit_status.h").read_text().split("// The uninstaller")[0]
    statuses = {int(n) for n in re.findall(r"^inline constexpr int kExit\w+ = (\d+);", header, re.M)} - {0}
    codes = {c["InstallerReturnCode"]: c["ReturnResponse"] for c in manifest["ExpectedReturnCodes"]}
    assert set(codes) == statuses, f"the manifest's codes {sorted(codes)}, the setup's {sorted(statuses)}"
    code = {response: c for c, response in codes.items()}

    switches = manifest["InstallerSwitches"]
    assert {"Silent", "Log", "InstallLocation"} <= set(switches), switches
    box = []
    for switch in switches.values():
        option = switch.replace('"', "").replace("<LOGPATH>", "FILE").replace("<INSTALLPATH>", "PATH")
        box.append(f'expect-text-has Static#2 "\\r\\n{option}  "')
    if "SilentWithProgress" not in switches:
        box.append('fails expect-text-has Static#2 "\\r\\n/SILENT "')
    entry = UNINSTALL_ROOT + "\\\\" + manifest["ProductCode"]
    e2e.run(setup, code["cancelledByUser"], steps=[
        'window "Quillnote"',
        'start "%TARN_QUILLNOTE_SETUP% /?"', 'window "Information"', *box, 'answer "Information" OK',
        "expect-exit 0",
        'start "%TARN_QUILLNOTE_SETUP% /S"', f"expect-exit {code['installInProgress']}",
        'start "%TARN_QUILLNOTE_SETUP% /S /X"', f"expect-exit {code['invalidParameter']}",
        'window "Quillnote"', 'click "&Cancel"', 'confirm yes "Are you sure you want to cancel Setup?"',
        "wait-exit SetupProg.exe",
    ], then_steps=[
        'start "%TARN_QUILLNOTE_SETUP% /S"', "timeout 120", "expect-exit 0", "timeout 10",
        f'expect-reg "{entry}" DisplayName sz "{manifest["AppsAndFeaturesEntries"][0]["DisplayName"]}"',
        f'expect-reg "{entry}" DisplayVersion sz "{manifest["PackageVersion"]}"',
        f'set-reg "{entry}" DisplayVersion sz "9.0"',
        'start "%TARN_QUILLNOTE_SETUP% /S"', f"expect-exit {code['downgrade']}",
        r'set-reg "HKCU\\Software\\Wine" Version sz "vista"',
        'start "%TARN_QUILLNOTE_SETUP% /S /FORCE"', f"expect-exit {code['contactSupport']}",
    ])
QUILLNOTE_ENTRY = r"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillnote"
QUILLNOTE_DIR = r"C:\\Program Files\\Quillnote"
QNOTE = r"HKLM\\Software\\Classes\\.qnote"
QNOTE_CLASS = r"HKLM\\Software\\Classes\\quillnote.qnote"
QUILLNOTE_USER_KEY = r"HKCU\\Software\\Harrow Lane\\Quillnote"
QUILLNOTE_MACHINE_KEY = r"HKLM\\Software\\Harrow Lane\\Quillnote"
LICENSE_HEADING = "Please read the following license agreement. You must accept it to continue."


def quillnote_setup(e2e):
    return e2e.bed.build / "products/quillnote/SetupProg.exe"


def test_license_declined(e2e):
    # Quillnote's license page follows the welcome page: its text in a
    # read-only edit, "I do not accept" chosen, Next disabled until "I
    # accept" is chosen (and again when it is not); declining leaves Cancel,
    # and nothing is installed.
    e2e.snapshot_before()
    e2e.run(quillnote_setup(e2e), 1602, steps=[
        'window "Quillnote"',
        'click "&Next >>"',
        f'expect "{LICENSE_HEADING}" visible',
        # After the two of the credentials page.
        'expect-text-has Edit#3 "Quillnote licence agreement"',
        'expect-text-has Edit#3 "Copyright \u00a9 Harrow Lane."',
        'expect Edit#3 readonly',
        'expect "I do not accept" checked',
        'expect "I accept" not-checked',
        'expect "&Next >>" not-enabled',
        'click "I accept"',
        'expect "&Next >>" enabled',
        'click "I do not accept"',
        'expect "&Next >>" not-enabled',
        'click "&Cancel"',
        'confirm yes "Are you sure you want to cancel Setup?"',
    ])
    e2e.check_prefix_unchanged()


def test_association_and_values(e2e):
    # The license accepted, Quillnote installed: .qnote, which another
    # program had, opens with Quillnote (its class with description, icon
    # and open command), and the packager's values are written, {app}
    # replaced. The user changes one of them; the removal puts the earlier
    # class of .qnote back, removes the other values and leaves the
    # changed one alone.
    e2e.reg("add", r"HKLM\Software\Classes\.qnote", "/ve", "/d", "Notepad.Note", "/f")
    e2e.snapshot_before()
    e2e.run(quillnote_setup(e2e), steps=[
        'window "Quillnote"',
        'click "&Next >>"',
        'click "I accept"',
        'click "&Next >>"',
        'click "&Next >>"',
        'confirm yes',
        'confirm no "Do you want to backup replaced files ?"',
        'timeout 120',
        'window "Quillnote"',
        'expect "Run Quillnote now" visible',
        'click "Finish"',
        'wait-exit SetupProg.exe',
        'timeout 10',
        f'expect-reg "{QNOTE}" "" sz "quillnote.qnote"',
        f'expect-reg "{QNOTE_CLASS}" "" sz "Quillnote note"',
        f'expect-reg "{QNOTE_CLASS}\\\\DefaultIcon" "" sz "{QUILLNOTE_DIR}\\\\Quillnote.exe,0"',
        f'expect-reg "{QNOTE_CLASS}\\\\shell\\\\open\\\\command" "" sz '
        f'"\\"{QUILLNOTE_DIR}\\\\Quillnote.exe\\" \\"%1\\""',
        f'expect-reg "{QUILLNOTE_ENTRY}" "PreviousClass .qnote" sz "Notepad.Note"',
        f'expect-reg "{QUILLNOTE_USER_KEY}" NotesFolder sz "{QUILLNOTE_DIR}\\\\notes"',
        f'expect-reg "{QUILLNOTE_MACHINE_KEY}" FirstRunTips dword 1',
        f'set-reg "{QUILLNOTE_USER_KEY}" NotesFolder sz "D:\\\\My notes"',
        f'start-reg "{QUILLNOTE_ENTRY}" QuietUninstallString',
        'expect-exit 0',
        f'expect-file "{QUILLNOTE_DIR}" missing',
        f'expect-reg "{QNOTE}" "" sz "Notepad.Note"',
        f'expect-key "{QNOTE_CLASS}" missing',
        f'expect-key "{QUILLNOTE_MACHINE_KEY}" missing',
        f'expect-reg "{QUILLNOTE_USER_KEY}" NotesFolder sz "D:\\\\My notes"',
    ])
    # The uninstaller stays until Windows restarts; the value the user
    # changed is the user's.
    e2e.check_prefix_unchanged(
        r"^\+ f \./windows/qnremove\.exe$",
        r'^\+ system \[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\] "PendingFileRenameOperations"=',
        r'^\+ user \[Software\\\\Harrow Lane(\\\\Quillnote)?\]',
        r'^\+ user \[Software\\\\Harrow Lane\\\\Quillnote\] "NotesFolder"=str\(1\):"D:\\\\My notes"$')
