/*
 * Keeps, draws and takes the rows to choose in the records view. The rows live in FrontState: the
 * first `listedCount` entries of `listedReplays`, then the folder's row if there is one, with
 * `recordsRow` as the chosen index. SetRecordsChoices fills them from the history; keys and clicks
 * both end in Take, which leaves a request for the platform instead of acting itself. Drawing and
 * clicks get their positions from RowTop, so they agree on where a row is. Changes to the rows or
 * the choice raise `revision`.
 */
#include "front/records_choice.h"

#include <cstdio>

#include "front/key_names.h"
#include "front/layout.h"
#include "front/overlay_parts.h"

using namespace layout;

namespace {

constexpr int ChoiceX = RecordsX + 20;

std::string ShownGame(const GameRecord& game) {
    char text[128];
    // Takes characters 0 to 9 and 11 to 15 and puts a space in place of character 10. A shorter
    // date is shown whole, as substr throws when it starts past the end.
    const std::string when = game.date.size() >= 16
                                 ? game.date.substr(0, 10) + " " + game.date.substr(11, 5)
                                 : game.date;
    // Quitting is tested first, so a game marked as quit never reads "cleared" or "lost".
    const char* outcome = game.quit ? "quit" : game.won ? "cleared" : "lost";
    std::snprintf(text, sizeof text, "%s   level %d%s   %s   %d.%d s   %d hit%s", when.c_str(),
                  game.level, game.autoMode ? " AUTO" : "", outcome, game.tenths / 10,
                  game.tenths % 10, game.hits, game.hits == 1 ? "" : "s");
    return text;
}

// The chosen row, taken: the records close and the game no longer stands
// still for them, so that the platform's loop sees the request.
void Take(FrontState* front, int row) {
    // A click comes here with a row that need not be the chosen one, so the choice moves along.
    front->recordsRow = row;
    if (row < front->listedCount) {
        front->replayChosen = front->listedReplays[row].file;
        front->requests.playReplay = true;
        front->recordsOpen = false;
        front->recordsFromMenu = false;
        if (front->paused) {
            FrontTogglePause(front);
        }
    } else {
        front->requests.openReplaysFolder = true;
    }
    ++front->revision;
}

// The + 1 leaves the first line of the block to the hint above the rows.
int RowTop(const FrontState& front, int row) {
    return RecordsChoicesTop(front) + (row + 1) * RowHeight;
}

}  // namespace

void SetRecordsChoices(FrontState* front, const std::vector<GameRecord>& games, bool folderOpens) {
    front->listedCount = 0;
    // The history has its newest game last, so walking backwards lists the newest first and drops
    // the oldest when the list is full.
    for (auto game = games.rbegin(); game != games.rend(); ++game) {
        if (front->listedCount == MaxListedReplays) {
            break;
        }
        if (!game->replay.empty() && IsPlainReplayName(game->replay)) {
            front->listedReplays[front->listedCount++] = {game->replay, ShownGame(*game)};
        }
    }
    front->folderRow = folderOpens && !front->replaysFolder.empty();
    const int count = RecordsChoiceCount(*front);
    // A list that got shorter must not leave the choice past its end: with row 4 chosen and 3 rows
    // left, it becomes row 2.
    if (front->recordsRow >= count) {
        front->recordsRow = count > 0 ? count - 1 : 0;
    }
    ++front->revision;
}

int RecordsChoiceCount(const FrontState& front) {
    return front.listedCount + (front.folderRow ? 1 : 0);
}

bool RecordsChoiceKey(FrontState* front, int32_t code, bool repeat) {
    const int count = RecordsChoiceCount(*front);
    // With no rows the key is left to the caller, and the % below never divides by zero.
    if (count == 0) {
        return false;
    }
    if (code == KeyUp || code == KeyDown) {
        // Going up is count - 1 steps down, which keeps the sum from going negative: with 4 rows,
        // Up on row 0 gives 3 % 4, the last row.
        const int step = code == KeyUp ? count - 1 : 1;
        front->recordsRow = (front->recordsRow + step) % count;
        ++front->revision;
        return true;
    }
    if (code == KeyReturn || code == KeyKeypadEnter) {
        // A held Enter is used up here but takes nothing, so one press cannot play or open twice.
        if (!repeat) {
            Take(front, front->recordsRow);
        }
        return true;
    }
    return false;
}

bool RecordsChoicePointer(FrontState* front, int x, int y) {
    if (x < RecordsX || x >= RecordsX + RecordsWidth) {
        return false;
    }
    for (int row = 0; row < RecordsChoiceCount(*front); ++row) {
        const int top = RowTop(*front, row);
        if (y >= top && y < top + RowHeight) {
            Take(front, row);
            return true;
        }
    }
    return false;
}

int RecordsChoicesTop(const FrontState& front) {
    const int count = RecordsChoiceCount(front);
    const int bottom = RecordsY + RecordsHeight - RowHeight - 8;
    // One row more than `count`, for the hint. The last row ends at `bottom`, which is where
    // DrawRecords writes its line about the board.
    return count == 0 ? bottom : bottom - (count + 1) * RowHeight;
}

void DrawRecordsChoices(const FrontState& front, Framebuffer* picture) {
    const int count = RecordsChoiceCount(front);
    if (count == 0) {
        return;
    }
    OverlayText(
        picture, ChoiceX, RecordsChoicesTop(front) + 3,
        front.listedCount > 0 ? "Saved replays: Up, Down and Enter play one" : "Up, Down and Enter",
        HintColor);
    for (int row = 0; row < count; ++row) {
        const int top = RowTop(front, row);
        if (row == front.recordsRow) {
            FillRect(*picture, RecordsX + ChosenInset, top, RecordsX + RecordsWidth - ChosenInset,
                     top + RowHeight, ChosenRowColor);
        }
        OverlayText(
            picture, ChoiceX, top + 3,
            row < front.listedCount ? front.listedReplays[row].shown : "Open the replays folder",
            TextColor);
    }
}
