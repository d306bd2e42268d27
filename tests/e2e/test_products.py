"""Setup programs made from product descriptions: Tarnlink's and the sample
product's installed side by side and removed one after the other, a
product whose names, texts and files go beyond ASCII installed and removed,
and a product signed by ./package.sh --sign installed."""

import re
import shutil
import subprocess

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
