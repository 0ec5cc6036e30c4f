// The records view's rows to choose: the saved replays, newest first, and
// the replays folder. The arrows choose, Enter takes: a replay to play or
// the folder to open, asked of the platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "front/front.h"
#include "platform/core/raster.h"
#include "replay/records.h"

// The saved replays the history names, newest first, at most this many; and
// the folder's row when `folderOpens` (a platform that can show it).
void SetRecordsChoices(FrontState* front, const std::vector<GameRecord>& games, bool folderOpens);
// The number of rows to choose.
int RecordsChoiceCount(const FrontState& front);
// A key in the records view: true when it moved or took a row.
bool RecordsChoiceKey(FrontState* front, int32_t code, bool repeat);
// A click in the records view: true when it was on a row, which it takes.
bool RecordsChoicePointer(FrontState* front, int x, int y);
// The top of the rows, which the records' lines stay above.
int RecordsChoicesTop(const FrontState& front);
void DrawRecordsChoices(const FrontState& front, Framebuffer* picture);
