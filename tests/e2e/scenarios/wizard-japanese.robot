# The wizard, its questions and the browse dialog in Japanese, the user's
# language (LANG=ja_JP.UTF-8), with access keys in the (&N) form: every
# page's texts and an installation to its finish page; then its removal with
# /LANG=es, in Spanish.
window "Tarnlink セットアップ"
window "Tarnlink"
expect "Tarnlink セットアップ プログラムへようこそ。このプログラムは Tarnlink をコンピューターにインストールします。" visible
expect "続行するには [次へ] をクリックしてください。" visible
expect "次へ(&N) >" visible enabled default
expect "キャンセル(&C)" visible enabled
click "次へ(&N) >"
expect "プログラムをインストールするフォルダーを選択してください。既定のパスを使用することをお勧めします。" visible
expect "フォルダーを変更するには、[参照] をクリックして新しいフォルダーを選択してください。" visible
expect " インストール先 " visible
expect "参照(&B)" visible enabled
click "参照(&B)"
window "参照"
expect "インストール先のフォルダーを選択してください" visible
expect "パス(&P):" visible
expect "フォルダー(&D):" visible
expect "ドライブ(&V):" visible
expect "OK(&O)" visible
expect "キャンセル(&C)" visible
click "キャンセル(&C)"
wait-gone "参照"

window "Tarnlink"
click "次へ(&N) >"
answer "確認" "はい(&Y)" "フォルダー\r\rC:\\Program Files\\Tarnlink\r\rは存在しません。作成しますか?"
answer "確認" "いいえ(&N)" "置き換えられるファイルをバックアップしますか?"
timeout 120
window "Tarnlink"
expect "[完了] をクリックしてセットアップを終了してください。" visible
timeout 10
expect "Tarnlink はコンピューターに正常にインストールされました。アイコンをダブルクリックすると起動できます。" visible
expect "README ファイルを表示する" visible unchecked
expect "Tarnlink を起動する" visible unchecked
expect "完了" visible enabled default
click "完了"
wait-exit SetupProg.exe

start "C:\\windows\\untarn.exe /LANG=es C:\\Program Files\\Tarnlink\\install.log"
window "Confirmar" TMessageForm
expect "&Sí" visible default
answer "Confirmar" "&Sí" "¿Seguro que desea quitar Tarnlink y todos sus componentes?"
window "Información"
expect-text-has id=105 "Se han quitado Tarnlink y todos sus componentes.\r\n\r\nQuitado:\r\n"
answer "Información" "Aceptar"
expect-exit 0
