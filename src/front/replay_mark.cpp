/*
 * Draws a small framed text while a replay plays, with the speed in it. ReplayMarkText also
 * decides whether there is a mark: it returns an empty text for none, and DrawReplayMark stops
 * there. ReplayMarkBox takes its width from the text, so it needs the same one that is drawn.
 */
#include "front/replay_mark.h"

#include "front/layout.h"
#include "front/overlay_parts.h"
#include "platform/text/text_render.h"

using namespace layout;

std::string ReplayMarkText(const FrontState& front) {
    if (!front.replayPlays) {
        return "";
    }
    // A further character beyond ASCII used here has to go into ReplayMarkGlyphs too.
    return front.fastForward ? "REPLAY \u00D74" : "REPLAY \u00D71";
}

void ReplayMarkBox(const std::string& text, int box[4]) {
    box[0] = ReplayMarkX;
    box[1] = ReplayMarkY;
    box[2] = MeasureText(DefaultFontHandle, text.c_str()) + 16;
    box[3] = ToggleMarkHeight;
}

void DrawReplayMark(const FrontState& front, Framebuffer* picture) {
    const std::string text = ReplayMarkText(front);
    if (text.empty()) {
        return;
    }
    int box[4];
    ReplayMarkBox(text, box);
    FillRect(*picture, box[0], box[1], box[0] + box[2], box[1] + box[3], BorderColor);
    FillRect(*picture, box[0] + 2, box[1] + 2, box[0] + box[2] - 2, box[1] + box[3] - 2,
             PanelColor);
    OverlayText(picture, box[0] + 8, box[1] + 4, text, TitleColor);
}
