#include "front/texts.h"

#include <cstring>

namespace {

struct TextRow {
    FrontTextId id;  // FrontTextCount: looked up by its English only
    const char* en;
    const char* ja;
};

constexpr FrontTextId ByEnglish = FrontTextCount;

const TextRow Rows[] = {
    // The first start: the warning, shortened from the README's.
    {TextWarningTitle, "Photosensitivity warning", "光過敏性発作についての注意"},
    {TextWarning1, "This game shows flashing lights and a shaking screen, which",
     "このゲームには点滅する光と揺れる画面があり、光過敏性てんかん"},
    {TextWarning2, "may trigger seizures in people with photosensitive epilepsy.",
     "のある方に発作を起こすおそれがあります。落ち着いた画面では、"},
    {TextWarning3, "Calm pictures keep the picture still and the explosions steady.",
     "画面は揺れず、爆発の光も一定になります。めまい、見え方の異常、"},
    {TextWarning4, "Stop playing at once if you feel dizzy, see altered vision or",
     "けいれんを感じたら、すぐにプレイをやめて医師の診察を受けて"},
    {TextWarning5, "twitch, and see a doctor.", "ください。"},
    {TextFirstStartCalm, "Calm pictures (C)", "落ち着いた画面 (C)"},
    {TextFirstStartLanguage, "Screen texts", "画面の言語"},
    {TextFirstStartGo, "Start", "はじめる"},
    {TextFirstStartHint, "Up, down: choose   Left, right, Enter: change",
     "上下: 選ぶ   左右、Enter: 変える"},
    {TextFirstStartLater, "Both can be changed later in the menu (P).",
     "どちらも後でメニュー (P) で変えられます。"},
    {TextOn, "on", "オン"},
    {TextOff, "off", "オフ"},
    // The marks of the toggles.
    {TextCalmOn, "Calm on", "落ち着いた画面 オン"},
    {TextCalmOff, "Calm off", "落ち着いた画面 オフ"},
    {TextFullscreenOn, "Fullscreen on", "フルスクリーン オン"},
    {TextFullscreenOff, "Fullscreen off", "フルスクリーン オフ"},
    {TextFastOn, "Fast playback on", "早送り オン"},
    {TextFastOff, "Fast playback off", "早送り オフ"},
    {TextQuitQuestion, "Quit the game?", "ゲームを終了しますか?"},
    {TextQuitHint, "Esc or Enter: quit   any other key: go on",
     "Esc か Enter: 終了   ほかのキー: 続ける"},
    // The menu.
    {TextPaused, "Paused", "ポーズ中"},
    {TextKeys, "Keys", "キー"},
    {TextKeyboard, "keyboard", "キーボード"},
    {TextPad, "pad", "パッド"},
    {TextPressKey, "press a key...", "キーを押して..."},
    {TextPressButton, "press a button...", "ボタンを押して..."},
    {TextMenuHint, "Up, down: choose   Left, right: change   Enter / A: take",
     "上下: 選ぶ   左右: 変える   Enter / A: 決定"},
    {TextResume, "resume", "再開"},
    {TextKeepBinding, "Esc (or B): keep what it has", "Esc (または B): 変えずに戻る"},
    {TextRecordsAnyKey, "Your records (any key closes)", "記録 (どのキーでも閉じる)"},
    {TextRecordsClose, "Your records (R or Esc closes)", "記録 (R か Esc で閉じる)"},
    // The settings' and actions' labels and the commands.
    {ByEnglish, "Music volume", "音楽の音量"},
    {ByEnglish, "Effects volume", "効果音の音量"},
    {ByEnglish, "Calm pictures (C)", "落ち着いた画面 (C)"},
    {ByEnglish, "Fullscreen (F11)", "フルスクリーン (F11)"},
    {ByEnglish, "Screen texts", "画面の言語"},
    {ByEnglish, "Japanese", "日本語"},
    {ByEnglish, "English", "English"},
    {ByEnglish, "Walk left", "左へ歩く"},
    {ByEnglish, "Walk right", "右へ歩く"},
    {ByEnglish, "Duck, fall faster", "しゃがむ、速く落ちる"},
    {ByEnglish, "Up (title: corridor)", "上 (タイトル: 通路)"},
    {ByEnglish, "Jump, start", "ジャンプ、スタート"},
    {ByEnglish, "Walk slowly", "ゆっくり歩く"},
    {ByEnglish, "AUTO (title)", "AUTO (タイトル)"},
    {ByEnglish, "Pause", "ポーズ"},
    {ByEnglish, "Mute", "消音"},
    {ByEnglish, "Resume", "再開"},
    {ByEnglish, "Save the last game's replay (S)", "最後のゲームのリプレイを保存 (S)"},
    {ByEnglish, "Your records (R)", "記録 (R)"},
    {ByEnglish, "Default keys and buttons", "キーとボタンを初期設定に"},
    {ByEnglish, "Quit the game", "ゲームを終了"},
    // The records view.
    {ByEnglish, "Level  Played  Cleared  Best survival  Fewest hits cleared  AUTO played, cleared",
     "レベル  プレイ  クリア  最長生存  最少被弾 (クリア)  AUTO プレイ, クリア"},
    {ByEnglish, "Replays:", "リプレイ:"},
    {ByEnglish, "S saves the last game's replay into", "S で最後のゲームのリプレイをここに保存:"},
    {ByEnglish, "pyroskip --replay FILE plays one.", "pyroskip --replay ファイル で再生します。"},
    // The notices.
    {ByEnglish, "No finished game to save yet", "保存できる終わったゲームはまだありません"},
    {ByEnglish, "The last game began over an hour into the session: too late for a replay",
     "最後のゲームは開始から1時間以上後に始まったので、リプレイにできません"},
    {ByEnglish, "The replay could not be saved (see the terminal)",
     "リプレイを保存できませんでした (端末を参照)"},
    {ByEnglish, "Replay already saved: ", "リプレイは保存済み: "},
    {ByEnglish, "Replay saved: ", "リプレイを保存しました: "},
    {ByEnglish, "Daily challenge: ", "デイリーチャレンジ: "},
};

}  // namespace

const char* FrontText(FrontTextId id, ScreenLanguage language) {
    for (const TextRow& row : Rows) {
        if (row.id == id) {
            return language == LanguageJapanese ? row.ja : row.en;
        }
    }
    return "";
}

std::string Translated(const std::string& english, ScreenLanguage language) {
    if (language != LanguageJapanese) {
        return english;
    }
    for (const TextRow& row : Rows) {
        const size_t length = std::strlen(row.en);
        const bool start = length > 2 && row.en[length - 2] == ':' && row.en[length - 1] == ' ';
        if (english == row.en || (start && english.compare(0, length, row.en) == 0)) {
            return row.ja + english.substr(length);
        }
    }
    return english;
}

std::string AllJapaneseTexts() {
    std::string all;
    for (const TextRow& row : Rows) {
        all += row.ja;
    }
    return all;
}
