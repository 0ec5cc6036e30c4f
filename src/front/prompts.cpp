// The title's prompts: two short lines in a box in the free band between the
// game's name and its own texts.
#include "front/prompts.h"

#include <algorithm>

#include "front/key_names.h"
#include "front/layout.h"
#include "front/overlay_parts.h"
#include "platform/text/text_render.h"

namespace {

constexpr int PromptsX = 8, PromptsY = 250;
constexpr int PromptsPadding = 10;
constexpr int PromptsGap = 3;

std::string FirstBinding(const PlayerSettings& settings, PlayerAction action, bool pad) {
    const Bindings& bindings = pad ? settings.pad[action] : settings.keys[action];
    if (bindings.count == 0) {
        return "";
    }
    return pad ? PadButtonLabel(bindings.codes[0]) : ShownKeyName(bindings.codes[0]);
}

void Join(std::string* line, const std::string& part) {
    *line += line->empty() ? part : "   " + part;
}

}  // namespace

PromptLines TitlePrompts(const PlayerSettings& settings, bool pad) {
    PromptLines lines;
    const std::string start = FirstBinding(settings, ActionJump, pad);
    const std::string menu = FirstBinding(settings, ActionPause, pad);
    const std::string autoPlay = FirstBinding(settings, ActionAuto, pad);
    if (!start.empty()) {
        Join(&lines.first, start + ": start");
    }
    if (!menu.empty()) {
        Join(&lines.first, menu + ": menu");
    }
    if (!autoPlay.empty()) {
        Join(&lines.first, "hold " + autoPlay + ": AUTO");
    }
    // R and S are keys of the front end only while no action has them.
    if (BoundAction(settings.keys, 'r') == ActionCount) {
        Join(&lines.second, "R: records and replays");
    }
    if (BoundAction(settings.keys, 's') == ActionCount) {
        Join(&lines.second, "S: save the last game's replay");
    }
    if (BoundAction(settings.keys, 'd') == ActionCount) {
        Join(&lines.second, "D: daily challenge");
    }
    return lines;
}

void ReportFrontScreen(FrontState* front, bool onTitle) {
    if (front->onTitle != onTitle) {
        front->onTitle = onTitle;
        ++front->revision;
    }
}

bool PromptsShown(const FrontState& front) {
    return front.onTitle && !FrontStandingStill(front) && !front.fastForwardKey;
}

void DrawPrompts(const FrontState& front, Framebuffer* picture) {
    using namespace layout;
    const PromptLines lines = TitlePrompts(front.settings, front.padLast);
    const int width = std::max(MeasureText(DefaultFontHandle, lines.first.c_str()),
                               MeasureText(DefaultFontHandle, lines.second.c_str()));
    const int height = 2 * RowHeight + PromptsGap;
    FillRect(*picture, PromptsX, PromptsY, PromptsX + width + 2 * PromptsPadding,
             PromptsY + height + PromptsPadding, BorderColor);
    FillRect(*picture, PromptsX + 2, PromptsY + 2, PromptsX + width + 2 * PromptsPadding - 2,
             PromptsY + height + PromptsPadding - 2, PanelColor);
    const int x = PromptsX + PromptsPadding;
    OverlayText(picture, x, PromptsY + PromptsPadding / 2 + 3, lines.first, TextColor);
    OverlayText(picture, x, PromptsY + PromptsPadding / 2 + RowHeight + PromptsGap + 3,
                lines.second, HintColor);
}
