# shellcheck shell=bash disable=SC2154  # $build and $work come from run.sh
# Setup programs made from product descriptions: Tarnlink's and the sample
# product's installed side by side and removed one after the other. Sourced
# by run.sh after install_checks.sh.

product_scenarios=("two-products $build/setup/SetupProg.exe")

TARN_QUILLNOTE_SETUP=$(e2e_winpath "$build/products/quillnote/SetupProg.exe")
export TARN_QUILLNOTE_SETUP

prepare_two_products() { prepare_install_uninstall "$1"; }
# Both uninstallers stay until Windows restarts, both scheduled for removal.
check_two_products() {
  compare_with_snapshot "$1" '^\+ f \./windows/(untarn|qnremove)\.exe$
^\+ system \[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\] "PendingFileRenameOperations"=str\(7\):"\\\\\?\?\\\\C:\\\\windows\\\\qnremove\.exe\\0\\0\\\\\?\?\\\\C:\\\\windows\\\\untarn\.exe\\0\\0"$'
}
