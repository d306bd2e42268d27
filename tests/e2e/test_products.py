"""Setup programs made from product descriptions: Tarnlink's and the sample
product's installed side by side and removed one after the other."""


def test_two_products(e2e):
    e2e.snapshot_before()
    e2e.run(e2e.bed.setup)
    # Both uninstallers stay until Windows restarts, both scheduled for removal.
    e2e.check_prefix_unchanged(
        r"^\+ f \./windows/(untarn|qnremove)\.exe$",
        r'^\+ system \[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\] "PendingFileRenameOperations"=str\(7\):"\\\\\?\?\\\\C:\\\\windows\\\\qnremove\.exe\\0\\0\\\\\?\?\\\\C:\\\\windows\\\\untarn\.exe\\0\\0"$')
