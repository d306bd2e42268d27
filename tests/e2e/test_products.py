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
