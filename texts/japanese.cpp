// The Japanese texts: access keys in the "(&N)" form after the word, as
// Japanese Windows writes them.
#include "texts/text_table.h"

namespace texts {
namespace {
using enum TextId;
// Gives the Japanese wording for the same 66 keys and packs it at compile time into kJapanese.
// Japanese runs on without blanks between words, so a long text may be split in the middle of a
// sentence and the pieces join without a gap; where a blank is wanted, as after Windows in
// RestartNeeded, it ends the piece. Button names in square brackets, such as [次へ], repeat the
// caption without its "(&N)" part and must change with it. The access key is a Latin letter in
// brackets because kana and kanji cannot be typed with one key press.
constexpr TextEntry kEntries[] = {
    {SetupCaption, "セットアップ"},
    {MainCaption, "%1 セットアップ"},
    {Next, "次へ(&N) >"},
    {Cancel, "キャンセル(&C)"},
    {Finish, "完了"},
    {Welcome,
     "%1 セットアップ プログラムへようこそ。このプログラムは %1 をコンピューターにインストール"
     "します。"},
    {CloseOtherPrograms,
     "続行する前に、ほかの Windows プログラムをすべて終了することをお勧めします。[キャンセル] "
     "をクリックしてセットアップを終了し、実行中のプログラムを閉じてください。"},
    {ClickNext, "続行するには [次へ] をクリックしてください。"},
    {CredentialsPrompt, "%1 の FTP サーバーのユーザー名とパスワードを入力してください。"},
    {Username, "ユーザー名:"},
    {Password, "パスワード:"},
    {SelectDirectory,
     "プログラムをインストールするフォルダーを選択してください。既定のパスを使用することを"
     "お勧めします。"},
    {ChangeDirectory,
     "フォルダーを変更するには、[参照] をクリックして新しいフォルダーを選択してください。"},
    {DestinationGroup, " インストール先 "},
    {Browse, "参照(&B)"},
    {Installed,
     "%1 はコンピューターに正常にインストールされました。アイコンをダブルクリックすると起動"
     "できます。"},
    {ViewReadme, "README ファイルを表示する"},
    {RunProgram, "%1 を起動する"},
    {ClickFinish, "[完了] をクリックしてセットアップを終了してください。"},
    {SelectDestination, "インストール先のフォルダーを選択してください"},

    {CreateDirectoryQuestion, "フォルダー\r\r%1\r\rは存在しません。作成しますか?"},
    {BackupQuestion, "置き換えられるファイルをバックアップしますか?"},
    {CancelSetupQuestion, "セットアップを中止しますか?"},
    {NewerVersionQuestion,
     "%1 %2 がインストールされています。このセットアップのバージョン (%3) より新しいバージョン"
     "です。%3 を上書きしてインストールしますか?"},

    {CopyingFiles, "ファイルをコピーしています"},
    {CreatingRegistryEntries, "レジストリ エントリを作成しています..."},
    {PuttingBack, "セットアップによる変更を元に戻しています..."},
    {CouldNotPutBack, "セットアップはすべてを元に戻すことができませんでした:"},

    {BrowseCaption, "参照"},
    {PathLabel, "パス(&P):"},
    {DirectoriesLabel, "フォルダー(&D):"},
    {DrivesLabel, "ドライブ(&V):"},
    {BrowseOk, "OK(&O)"},
    {BrowseCancel, "キャンセル(&C)"},
    {UnableToAccess, "%1 にアクセスできません。"},

    {ConfirmCaption, "確認"},
    {ErrorCaption, "エラー"},
    {WarningCaption, "警告"},
    {InformationCaption, "情報"},
    {Yes, "はい(&Y)"},
    {No, "いいえ(&N)"},
    {CancelButton, "キャンセル"},
    {OkButton, "OK"},
    {Retry, "再試行(&R)"},

    {UninstallCaption, "アンインストール"},
    {Removing, "%1 を削除しています..."},
    {RemoveQuestion, "%1 とそのすべてのコンポーネントを削除しますか?"},
    {RemoveQuestionWithSettings, "%1 とそのすべてのコンポーネントを、%2 も含めて削除しますか?"},
    {AlreadyRemoving, "%1 は既に削除中です。その削除が終わるまでお待ちください。"},
    {NoInstallLog,
     "インストール ログが指定されていないため、何も削除できません。インストール ログを記録して"
     "いるインストール済みプログラムの一覧から、このプログラムを削除してください。"},
    {NothingRemoved, "%1\r\n\r\n何も削除されていません。"},
    {RemovedAll, "%1 とそのすべてのコンポーネントを削除しました。"},
    {RemovedExcept, "%1 を削除しました。ただし、以下の項目は残っています。"},
    {CouldNotBeRemoved, "削除できませんでした:"},
    {KeptForAnotherRun,
     "インストール ログとインストール済みプログラムの一覧のエントリは残されています。これらの"
     "ファイルを使用しているプログラムを閉じてから、もう一度 %1 を削除して完了してください。"},
    {RemovedSection, "削除しました:"},
    {RemovedAtRestart, "次回 Windows の起動時に削除されます:"},
    {RemovedAtLogon, "次回のサインイン時に削除されます:"},
    {KeptDirectories, "セットアップがインストールしていないファイルを含むため、残しました:"},
    {LeftAlone, "このインストールの一部ではないため、そのままにしました:"},
    {AndMore, "... ほか %1 個"},

    {LicenseHeading, "次の使用許諾契約をお読みください。続行するには同意する必要があります。"},
    {LicenseAccept, "同意する"},
    {LicenseDecline, "同意しない"},
    {ReplaceAtRestart, "再起動時に置き換える(&S)"},
    {RestartNeeded,
     "%1 はコンピューターにインストールされました。インストールを完了するには Windows "
     "を再起動する必要があります。使用中だったファイルは次回の起動時に置き換えられます。"},
};
// Sizes are in bytes, which matters most here: with UTF-8 literals a kana or kanji takes three.
// The caption of Next has two of them and six ASCII characters, so its eight characters fill 2 * 3
// + 6 = 12 bytes before any terminator. The template argument is computed from the entries, so no
// one has to do this sum when a text changes.
constexpr auto kPacked = PackTexts<TextBytes(kEntries)>(kEntries);
}  // namespace

// constinit demands that the table be built from constants, which holds as long as kPacked is a
// constexpr object of static storage. The table is therefore usable even from the initialiser of
// another file's global.
constinit const TextTable kJapanese(kPacked.bytes.data(), kPacked.offsets.data());

}  // namespace texts
