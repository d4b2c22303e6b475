// The patcher's message texts and the names of the game that it relies on.
#include "patcher/patcher_texts.h"

const char kPatcherTitle[] = "■『クォルテラアークノクターン』　アップデートパッチ  -1,0,1,0-";

const char kConfirmText[] =
    "『クォルテラアークノクターン』をアップデートします。　　　　\r\n\r\n"
    "　　　　　　　　　－　よろしいですか？　－　　　　　　　　　";

const char kConfirmUpdatedText[] =
    "『クォルテラアークノクターン』は、既にアップデートされています。\r\n"
    "現バージョンは、「%s」です。\r\n"
    "実行すると現ファイルの上にオーバーライトします。　　　　\r\n\r\n"
    "　　　　　　　　　－　よろしいですか？　－　　　　　　　　　";

const char kDoneText[] = "『クォルテラアークノクターン』をアップデートしました。　　　";

const char kNotInstalledText[] =
    "『クォルテラアークノクターン』がインストールされていません。\r\n\r\n"
    "『クォルテラアークノクターン』をインストールしてから\r\n"
    "このアプリケーションを実行してください。\r\n";

const char kRunningText[] =
    "『クォルテラアークノクターン』が実行中です。　　　　　　　　\r\n\r\n"
    "『クォルテラアークノクターン』を終了してから\r\n"
    "このアプリケーションを実行してください。";

const char kCopyFailedText[] =
    "何らかの理由によりファイルをコピーできませんでした。　　　　\r\n"
    "ＨＤＤの容量などを確認してください。\r\n"
    "File = %s\n\n"
    "Windows Vistaの場合、QK_V101.EXEのプロパティを開いて「互換性」の\n"
    "タブの中にある「特権レベル」の「管理者としてこのプログラムを実行す\n"
    "る」のチェックを入れる事で、正常にアップデートする事が可能な場合が\n"
    "あります。\n";

// The game's single-instance lock: while the patcher holds it the game cannot start.
const char kFileMissingText[] =
    "アップデートパッチに含まれるファイルが欠けています。　　　　\r\n"
    "このパッチではアップデートできません。\r\n"
    "File = %s";

const char kGameLockName[] = "QuortelaNocturn";
const char kGameSettingsKey[] = "HKEY_CURRENT_USER\\Software\\ORVANE\\クォルテラアークノクターン";
const char kGameDataDirValue[] = "DataDir";
const char kGameProgramName[] = "QK";
