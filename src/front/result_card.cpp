// The result card: its text from the records, and its box in the overlay.
#include "front/result_card.h"

#include "front/front.h"
#include "front/key_names.h"
#include "front/layout.h"

using namespace layout;

namespace {

constexpr int CardX = 140, CardY = 250, CardWidth = 520, CardLineHeight = 24;

// Games that count against each other: the player's own (no AUTO), played
// to their end, of the same level in free play or of the same day's daily.
bool SameBoard(const GameRecord& a, const GameRecord& b) {
    // Only `b` is checked for AUTO and quitting; ResultCardOf turns an AUTO `a` away before it
    // asks. Games of the same daily match whatever their level, and a daily never matches a game
    // in free play.
    return !b.autoMode && !b.quit && a.daily == b.daily && (!a.daily.empty() || a.level == b.level);
}

// Gives `none` in three cases: nothing bound, a key without a name, or a name with characters
// beyond printable ASCII.
std::string FirstKey(const Bindings& bindings, const char* none) {
    char name[KeyNameBytes];
    if (bindings.count == 0 || !KeyName(bindings.codes[0], name)) {
        return none;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x7F) {
            return none;
        }
    }
    return name;
}

}  // namespace

std::string TenthsText(int tenths) {
    // 1234 tenths read "123.4 s".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

ResultCard ResultCardOf(const std::vector<GameRecord>& records) {
    ResultCard card{};
    // -1 stands for no value yet. Any time from 0 up beats it, so the first game on a board counts
    // as a new record.
    card.bestTenths = -1;
    card.fewestHits = -1;
    if (records.empty()) {
        return card;
    }
    card.shown = true;
    card.game = records.back();
    // An AUTO game keeps both bests at -1 and sets no record; ResultCardLines does not read the
    // bests for it.
    if (card.game.autoMode) {
        return card;
    }
    bool beaten = false;
    // The last record is the card's own game and must not be compared with itself. Writing i + 1
    // on the left avoids size() - 1 on an unsigned size.
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        const GameRecord& r = records[i];
        if (!SameBoard(card.game, r)) {
            continue;
        }
        // Time counts for lost games too, hits only for cleared ones, so `fewestHits` stays -1 on
        // a board never cleared.
        card.bestTenths = r.tenths > card.bestTenths ? r.tenths : card.bestTenths;
        if (r.won && (card.fewestHits < 0 || r.hits < card.fewestHits)) {
            card.fewestHits = r.hits;
        }
    }
    // A longer survival, or a clear with fewer hits than any before.
    card.newRecord = card.game.tenths > card.bestTenths ||
                     (card.game.won && (card.fewestHits < 0 || card.game.hits < card.fewestHits));
    // The bests take in this game only after `newRecord` is settled; the other way round, the game
    // would meet its own values and no strict comparison could hold. With a best of 900 tenths and
    // 3 hits, a clear at 850 with 2 hits is a record: the time stays 900 and the hits become 2.
    beaten = card.game.tenths > card.bestTenths;
    card.bestTenths = beaten ? card.game.tenths : card.bestTenths;
    if (card.game.won && (card.fewestHits < 0 || card.game.hits < card.fewestHits)) {
        card.fewestHits = card.game.hits;
    }
    return card;
}

std::vector<std::string> ResultCardLines(const ResultCard& card, const PlayerSettings& settings) {
    const GameRecord& game = card.game;
    std::vector<std::string> lines;
    std::string heading = game.daily.empty() ? "Level " + std::to_string(game.level)
                                             : "Daily challenge " + game.daily;
    heading += game.autoMode ? ", AUTO" : "";
    heading += game.won ? ": cleared" : ": game over";
    lines.push_back(heading);
    lines.push_back("Time survived: " + TenthsText(game.tenths));
    lines.push_back("Hits taken: " + std::to_string(game.hits));
    if (game.autoMode) {
        lines.push_back("AUTO games are no record of yours");
    } else {
        std::string best =
            game.daily.empty() ? "Best at level " + std::to_string(game.level) : "Best of the day";
        best += ": " + TenthsText(card.bestTenths);
        // Without any clear there is no number of hits to show, and the line ends with the time.
        if (card.fewestHits >= 0) {
            best += ", cleared with " + std::to_string(card.fewestHits) + " hits";
        }
        lines.push_back(best);
    }
    if (card.newRecord) {
        lines.push_back("New record");
    }
    // DrawResultCard finds the hint lines by counting from the end, so this line and the board's
    // must stay last.
    lines.push_back(FirstKey(settings.keys[ActionJump], "Jump") +
                    ": to the title   S: save the replay   R: your records");
    if (settings.board[0] != '\0') {
        lines.push_back(settings.name[0] != '\0'
                            ? "B: Send to the board, as " + std::string(settings.name)
                            : "B: Send to the board (give a name first: name = in the settings)");
    }
    return lines;
}

void DrawResultCard(const ResultCard& card, const PlayerSettings& settings, Framebuffer* picture) {
    const std::vector<std::string> lines = ResultCardLines(card, settings);
    // The 24 is the free space of 12 pixels above the first line and below the last.
    const int height = static_cast<int>(lines.size()) * CardLineHeight + 24;
    FillRect(*picture, CardX, CardY, CardX + CardWidth, CardY + height, BorderColor);
    FillRect(*picture, CardX + 2, CardY + 2, CardX + CardWidth - 2, CardY + height - 2, PanelColor);
    int y = CardY + 12;
    for (size_t i = 0; i < lines.size(); ++i) {
        // This compares with the very text that ResultCardLines adds, before translation, so the
        // two must be changed together.
        const bool record = lines[i] == "New record";
        // The hints are the last line, or the last two with a board: of 6 lines, index 5 alone, or
        // 4 and 5.
        const uint32_t color = i == 0 || record ? TitleColor
                               : i + 1 >= lines.size() - (settings.board[0] != '\0' ? 1 : 0)
                                   ? HintColor
                                   : TextColor;
        DrawOverlayText(picture, CardX + 20, y, lines[i], color);
        y += CardLineHeight;
    }
}
