// The daily challenge as the title offers it: one line in a corner, above
// the game's own texts.
#include "front/front.h"
#include "front/layout.h"
#include "platform/text/text_render.h"
#include "replay/daily.h"

using namespace layout;

namespace {

constexpr int PromptX = 8, PromptY = 8, PromptHeight = 24;

}  // namespace

void DrawDailyPrompt(const FrontState& front, Framebuffer* picture) {
    const std::string text = front.daily.empty() ? "D: today's daily challenge"
                                                 : "Daily challenge " + front.daily + ": level " +
                                                       std::to_string(DailyLevel) +
                                                       " (Right), then start. D: again";
    const int width = MeasureText(DefaultFontHandle, text.c_str());
    FillRect(*picture, PromptX, PromptY, PromptX + width + 16, PromptY + PromptHeight, PanelColor);
    DrawOverlayText(picture, PromptX + 8, PromptY + 4, text, HintColor);
}
