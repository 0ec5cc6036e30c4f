/*
 * Holds the English and Japanese texts in one constant table and looks them up in two ways.
 * FrontText goes by id. Translated takes finished English text and tries an exact match, then the
 * templates, then a leading label that ends in ": ". For a template, Fits cuts the values out of
 * the English text into a Values and Filled sets them into the Japanese one, calling Translated
 * again for a {text} value. Text that no row fits comes back in English. The order of the rows
 * decides which template wins.
 */
#include "front/texts.h"

#include <cstring>

namespace {

// The English text is also the lookup key, so a change of wording where the text is made needs the
// same change here, or the Japanese is no longer found.
struct TextRow {
    FrontTextId id;  // FrontTextCount: looked up by its English only
    const char* en;
    const char* ja;
};

// Many rows share this value, so it cannot be used to find one of them by id.
constexpr FrontTextId ByEnglish = FrontTextCount;

// Searched from the top. Where the same English stands twice, as "Calm pictures (C)" does,
// Translated uses the first row, so both should have the same Japanese.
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
    {ByEnglish, "Records not kept: ", "記録を残せませんでした: "},
    {ByEnglish, "Replay not saved: ", "リプレイを保存できませんでした: "},
    {ByEnglish, "Settings not kept: ", "設定を残せませんでした: "},
    {ByEnglish, "Not sent: ", "送れませんでした: "},
    {ByEnglish, "On the board: ", "ボードに載りました: "},
    {ByEnglish, "Already on it: ", "すでに載っています: "},
    {ByEnglish, "No finished game to send yet", "送れる終わったゲームはまだありません"},
    {ByEnglish, "Sending to the board...", "ボードに送っています..."},
    {ByEnglish, "This replay does not play as recorded",
     "このリプレイは記録どおりに再生されません"},
    {ByEnglish, "Today's daily challenge (D)", "今日のデイリーチャレンジ (D)"},
    {ByEnglish, "the name is not UTF-8", "名前が UTF-8 ではありません"},
    {ByEnglish, "the name has a control character", "名前に制御文字があります"},
    {ByEnglish, "no name is given", "名前がありません"},
    {ByEnglish, "the name is longer than 24 characters", "名前が24文字より長いです"},
    // Texts with values: "{n}", "{n2}"... stand for digits (a number, a date, a
    // time), "{text}" for a text translated in its turn, any other name for
    // a value shown as it is (a key, a file, a name). Where two templates
    // fit, the first one stands.
    {ByEnglish, "{key}: start", "{key}: スタート"},
    {ByEnglish, "{key}: menu", "{key}: メニュー"},
    {ByEnglish, "hold {key}: AUTO", "{key} 長押し: AUTO"},
    {ByEnglish, "R: records and replays", "R: 記録とリプレイ"},
    {ByEnglish, "S: save the last game's replay", "S: 最後のゲームのリプレイを保存"},
    {ByEnglish, "D: daily challenge", "D: デイリーチャレンジ"},
    {ByEnglish, "D: today's daily challenge", "D: 今日のデイリーチャレンジ"},
    {ByEnglish, "pad up", "十字キー上"},
    {ByEnglish, "pad down", "十字キー下"},
    {ByEnglish, "pad left", "十字キー左"},
    {ByEnglish, "pad right", "十字キー右"},
    {ByEnglish, "stick", "スティック"},
    {ByEnglish, "key {n}", "キー {n}"},
    // The result card.
    {ByEnglish, "cleared", "クリア"},
    {ByEnglish, "game over", "ゲームオーバー"},
    {ByEnglish, "Level {n}, AUTO: {text}", "レベル {n}、AUTO: {text}"},
    {ByEnglish, "Level {n}: {text}", "レベル {n}: {text}"},
    {ByEnglish, "Daily challenge {n}, AUTO: {text}", "デイリーチャレンジ {n}、AUTO: {text}"},
    {ByEnglish, "Daily challenge {n}: {text}", "デイリーチャレンジ {n}: {text}"},
    {ByEnglish, "Time survived: {n} s", "生存時間: {n} 秒"},
    {ByEnglish, "Hits taken: {n}", "被弾: {n}"},
    {ByEnglish, "AUTO games are no record of yours", "AUTO のゲームはあなたの記録になりません"},
    {ByEnglish, "Best at level {n}: {n2} s, cleared with {n3} hits",
     "レベル {n} の最高: {n2} 秒、被弾 {n3} でクリア"},
    {ByEnglish, "Best at level {n}: {n2} s", "レベル {n} の最高: {n2} 秒"},
    {ByEnglish, "Best of the day: {n} s, cleared with {n2} hits",
     "今日の最高: {n} 秒、被弾 {n2} でクリア"},
    {ByEnglish, "Best of the day: {n} s", "今日の最高: {n} 秒"},
    {ByEnglish, "New record", "新記録"},
    {ByEnglish, "Jump", "ジャンプ"},
    {ByEnglish, "{text}: to the title   S: save the replay   R: your records",
     "{text}: タイトルへ   S: リプレイを保存   R: 記録"},
    {ByEnglish, "B: Send to the board (give a name first: name = in the settings)",
     "B: ボードに送る (先に設定の name = で名前を)"},
    {ByEnglish, "B: Send to the board, as {name}", "B: ボードに送る ({name} として)"},
    // The records view.
    {ByEnglish, "Level {n} best survival: {file}", "レベル {n} 最長生存: {file}"},
    {ByEnglish, "Level {n} fewest hits: {file}", "レベル {n} 最少被弾: {file}"},
    {ByEnglish, "Daily challenge: {n} played, {n2} cleared",
     "デイリーチャレンジ: {n} プレイ、{n2} クリア"},
    {ByEnglish, "B: Send to the board the last game", "B: 最後のゲームをボードに送る"},
    {ByEnglish, "B: Send to the board the last game, as {name}",
     "B: 最後のゲームをボードに送る ({name} として)"},
    // The daily challenge and the notices with values.
    {ByEnglish, "level {n} (Right), then start. D: again",
     "レベル {n} (右)、それからスタート。D: もう一度"},
    {ByEnglish, "level {n}, the first game", "レベル {n}、最初のゲーム"},
    {ByEnglish, "Not the daily challenge: it is the first game, at level {n}. D starts it again.",
     "デイリーチャレンジではありません: 最初のレベル {n} のゲームだけです。D でもう一度。"},
    {ByEnglish, "Your records are full: the oldest {n} games are left out",
     "記録がいっぱいです: 古い {n} ゲームは外されます"},
    {ByEnglish, "Skipping to the game: {n} %. Escape quits.",
     "ゲームまで飛ばしています: {n} %。Escape で終了。"},
    {ByEnglish, "Replay over: {text}. Escape quits.", "リプレイ終了: {text}。Escape で終了。"},
    {ByEnglish, "no game finished", "終わったゲームはありません"},
    {ByEnglish, "level {n}, AUTO, {text}", "レベル {n}、AUTO、{text}"},
    {ByEnglish, "level {n}, {text}", "レベル {n}、{text}"},
    {ByEnglish, "won on frame {n}, {text}", "フレーム {n} でクリア、{text}"},
    {ByEnglish, "lost on frame {n}, {text}", "フレーム {n} でゲームオーバー、{text}"},
    {ByEnglish, "{n} hit taken", "被弾 {n}"},
    {ByEnglish, "{n} hits taken", "被弾 {n}"},
    {ByEnglish, "The board setting needs an http:// URL, not {url}",
     "ボードの設定には http:// の URL が要ります。今は {url}"},
    {ByEnglish, "Set your name for the board (name = in the settings): {text}",
     "ボードに使う名前を設定してください (設定の name =): {text}"},
    {ByEnglish, "The board refused it ({n}): {answer}", "ボードが断りました ({n}): {answer}"},
};

// The values a template's text holds, by placeholder.
constexpr int MaxValues = 4;
// Slots are in the order of the English placeholders. Filled looks values up by name, so the
// Japanese text may put them in another order.
struct Values {
    int count;
    std::string names[MaxValues];
    std::string values[MaxValues];
};

bool IsTemplate(const char* english) {
    return std::strchr(english, '{') != nullptr;
}

// "{n}", "{n2}"...
bool Numeric(const std::string& name) {
    // The second character must be a digit, which keeps {name} from counting as a number.
    return name[0] == 'n' && (name.size() == 1 || (name[1] >= '0' && name[1] <= '9'));
}

bool NumberCharacter(char c) {
    // The dot lets "42.3" through as one value, the dash a date written with dashes.
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Whether `text` from `at` fits `pattern` from `p`: a placeholder takes the
// shortest run that lets the rest fit.
bool Fits(const char* pattern, const std::string& text, size_t at, Values* values) {
    // The pattern has to use up the whole text; anything left over is no fit.
    if (*pattern == '\0') {
        return at == text.size();
    }
    if (*pattern != '{') {
        return at < text.size() && text[at] == *pattern && Fits(pattern + 1, text, at + 1, values);
    }
    // Each "{" in an English text needs its "}": the name is built up to `close` without a check
    // for null.
    const char* close = std::strchr(pattern, '}');
    const std::string name(pattern + 1, close);
    // A template with more than four placeholders would never fit. The fullest in the table has
    // three.
    if (values->count == MaxValues) {
        return false;
    }
    // The slot is taken before the recursion so that later placeholders get the ones after it. It
    // is filled only once the rest fits, and a failed try gives it back, so `count` is unchanged
    // whenever Fits returns false.
    const int slot = values->count++;
    // Starts at one character, so a placeholder never stands for nothing. For "{n2} s" and "42.3
    // s" the runs "4", "42" and "42." fail, as " s" does not follow them, and "42.3" fits.
    for (size_t end = at + 1; end <= text.size(); ++end) {
        if (Numeric(name) && !NumberCharacter(text[end - 1])) {
            // Longer runs would hold the same character, so none of them can fit either.
            break;
        }
        if (Fits(close + 1, text, end, values)) {
            values->names[slot] = name;
            values->values[slot] = text.substr(at, end - at);
            return true;
        }
    }
    --values->count;
    return false;
}

// `japanese` with each placeholder given its value.
std::string Filled(const char* japanese, const Values& values, ScreenLanguage language) {
    std::string out;
    for (const char* c = japanese; *c != '\0'; ++c) {
        // A "{" that is never closed is copied as an ordinary character.
        const char* close = *c == '{' ? std::strchr(c, '}') : nullptr;
        if (close == nullptr) {
            out += *c;
            continue;
        }
        const std::string name(c + 1, close);
        // A placeholder whose name is not among the values adds nothing, so the Japanese text must
        // spell its names as the English one does.
        for (int i = 0; i < values.count; ++i) {
            if (values.names[i] == name) {
                // "Level 3: cleared" has "cleared" as its {text}, which becomes "クリア" in its turn.
                // The recursion ends because the templates with {text} have fixed words around it,
                // so the value is shorter than the text it came from. Values are not searched for
                // placeholders, so braces in a file's name stay as they are.
                out += name == "text" ? Translated(values.values[i], language) : values.values[i];
            }
        }
        // Moves to the "}", and the loop's own step goes past it.
        c = close;
    }
    return out;
}

}  // namespace

// Not for FrontTextCount, which would give the first row looked up by English, the music volume's
// label. The pointer is to the table's own text and stays valid.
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
    // Exact matches go first, so a fixed text is not taken by a template that happens to fit it.
    for (const TextRow& row : Rows) {
        if (english == row.en) {
            return row.ja;
        }
    }
    for (const TextRow& row : Rows) {
        Values values{};
        // The first fit wins, so the narrower template must stand higher: "level {n}, {text}"
        // would also take "level 3, AUTO, ..." and leave "AUTO, ..." as its {text}, if the AUTO
        // row did not come before it.
        if (IsTemplate(row.en) && Fits(row.en, english, 0, &values)) {
            return Filled(row.ja, values, language);
        }
    }
    for (const TextRow& row : Rows) {
        const size_t length = std::strlen(row.en);
        // Only rows that end in ": " may match by their start; otherwise a short text such as "on"
        // would match the beginning of longer ones.
        const bool start = length > 2 && row.en[length - 2] == ':' && row.en[length - 1] == ' ';
        if (english == row.en || (start && english.compare(0, length, row.en) == 0)) {
            // What follows the label, such as a file or a reason, is added as it is, not
            // translated. This pass comes after the templates because "Daily challenge: " would
            // otherwise take "Daily challenge: 5 played, 2 cleared" and leave its end in English.
            return row.ja + english.substr(length);
        }
    }
    return english;
}

// Joins the texts with nothing between them and with repeats left in, so the result shows which
// characters the table uses, not where a text ends. Templates go in with their placeholders; the
// values set into them later are not covered.
std::string AllJapaneseTexts() {
    std::string all;
    for (const TextRow& row : Rows) {
        all += row.ja;
    }
    return all;
}
