// The title's prompts: two short lines in a box in the free band between the
// game's name and its own texts.
#include "front/prompts.h"

#include <algorithm>

#include "front/key_names.h"
#include "front/layout.h"
#include "front/overlay_parts.h"
#include "front/texts.h"
#include "platform/text/text_render.h"

namespace {

constexpr int PromptsX = 8, PromptsY = 250;
constexpr int PromptsPadding = 10;
constexpr int PromptsGap = 3;

// An empty result means that nothing is bound, and TitlePrompts leaves the part out on that sign.
// Only the first binding is named, to keep the line short.
std::string FirstBinding(const PlayerSettings& settings, PlayerAction action, bool pad,
                         ScreenLanguage language) {
    const Bindings& bindings = pad ? settings.pad[action] : settings.keys[action];
    if (bindings.count == 0) {
        return "";
    }
    return pad ? ShownPadButton(bindings.codes[0], language) : ShownKeyName(bindings.codes[0]);
}

// Each part is translated alone, its key put in after.
void Join(std::string* line, const std::string& part, ScreenLanguage language) {
    const std::string shown = Translated(part, language);
    *line += line->empty() ? shown : "   " + shown;
}

}  // namespace

// `pad` changes the first line only; the second names keys of the keyboard in either case. Both
// lines can be empty if the bindings leave nothing to say.
PromptLines TitlePrompts(const PlayerSettings& settings, bool pad, ScreenLanguage language) {
    PromptLines lines;
    const std::string start = FirstBinding(settings, ActionJump, pad, language);
    const std::string menu = FirstBinding(settings, ActionPause, pad, language);
    const std::string autoPlay = FirstBinding(settings, ActionAuto, pad, language);
    if (!start.empty()) {
        Join(&lines.first, start + ": start", language);
    }
    if (!menu.empty()) {
        Join(&lines.first, menu + ": menu", language);
    }
    if (!autoPlay.empty()) {
        Join(&lines.first, "hold " + autoPlay + ": AUTO", language);
    }
    // R and S are keys of the front end only while no action has them.
    if (BoundAction(settings.keys, 'r') == ActionCount) {
        Join(&lines.second, "R: records and replays", language);
    }
    if (BoundAction(settings.keys, 's') == ActionCount) {
        Join(&lines.second, "S: save the last game's replay", language);
    }
    if (BoundAction(settings.keys, 'd') == ActionCount) {
        Join(&lines.second, "D: daily challenge", language);
    }
    return lines;
}

void ReportFrontScreen(FrontState* front, bool onTitle) {
    // This is reported after each frame, so `revision` goes up only on a real change and not with
    // every report.
    if (front->onTitle != onTitle) {
        front->onTitle = onTitle;
        ++front->revision;
    }
}

// The box gives way to whatever makes the front end stand still, and to `fastForwardKey`.
bool PromptsShown(const FrontState& front) {
    return front.onTitle && !FrontStandingStill(front) && !front.fastForwardKey;
}

void DrawPrompts(const FrontState& front, Framebuffer* picture) {
    using namespace layout;
    const PromptLines lines = TitlePrompts(front.settings, front.padLast, CurrentScreenLanguage());
    // The lines are measured after translation, so the box fits the longer one in any language.
    const int width = std::max(MeasureText(DefaultFontHandle, lines.first.c_str()),
                               MeasureText(DefaultFontHandle, lines.second.c_str()));
    // Two rows are counted even if the second line is empty, so the box keeps its height whatever
    // is bound.
    const int height = 2 * RowHeight + PromptsGap;
    FillRect(*picture, PromptsX, PromptsY, PromptsX + width + 2 * PromptsPadding,
             PromptsY + height + PromptsPadding, BorderColor);
    FillRect(*picture, PromptsX + 2, PromptsY + 2, PromptsX + width + 2 * PromptsPadding - 2,
             PromptsY + height + PromptsPadding - 2, PanelColor);
    const int x = PromptsX + PromptsPadding;
    // The height includes PromptsPadding once, so half of it, 5 pixels, lies above the text, while
    // the width includes it on both sides. The lines are translated already, hence OverlayText
    // directly.
    OverlayText(picture, x, PromptsY + PromptsPadding / 2 + 3, lines.first, TextColor);
    OverlayText(picture, x, PromptsY + PromptsPadding / 2 + RowHeight + PromptsGap + 3,
                lines.second, HintColor);
}
