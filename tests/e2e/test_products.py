"""Setup programs made from product descriptions: Tarnlink's and the sample
product's installed side by side and removed one after the other, and a
product whose names, texts and files go beyond ASCII installed and removed."""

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
    # "Kieselrechner Grüße" (product/samples/kieselrechner): its version
    # resources carry the texts as written, and a silent installation puts
    # Grüße.txt, Übersicht\Straße.txt and grüßeweg.exe under their names, the
    # uninstall entry and the shortcuts named after the product; its quiet
    # removal takes it all away again.
    products = e2e.bed.build / "products/kieselrechnergre"
    setup = products / "SetupProg.exe"
    for program, description in ((setup, "Kieselrechner Grüße Setup"),
                                 (products / "grüßeweg.exe", "Kieselrechner Grüße Uninstall")):
        marks = program.read_bytes()
        for text in (description, "Kieselwerk Müller & Söhne"):
            assert (text + "\0").encode("utf-16-le") in marks, f"{program}: no version text {text!r}"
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
        f'start-reg "{UNINSTALL_KEY}" QuietUninstallString',
        "no-windows-until-exit grüßeweg.exe",
        "expect-exit 0",
        f'expect-file "{DESTINATION}" missing',
    ])
    # Its uninstaller stays until Windows restarts, scheduled for removal.
    e2e.check_prefix_unchanged(
        r"^\+ f \./windows/grüßeweg\.exe$",
        r'^\+ system \[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\] "PendingFileRenameOperations"=str\(7\):"\\\\\?\?\\\\C:\\\\windows\\\\gr\\xfc\\x00dfeweg\.exe\\0\\0"$')
