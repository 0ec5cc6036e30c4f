// The line of prompts on the title, in the overlay: what starts a game,
// opens the menu, holds AUTO and shows the records and replays, named by the
// keys the player bound, or by the pad's buttons when a pad was used last.
// The game's own title text stays as the game draws it.
#pragma once

#include <cstdint>
#include <string>

#include "front/front.h"

// The prompts' lines for these bindings, with pad buttons for `pad`, in
// `language`. A part whose action has nothing bound is left out.
struct PromptLines {
    std::string first;
    std::string second;
};
PromptLines TitlePrompts(const PlayerSettings& settings, bool pad,
                         ScreenLanguage language = LanguageEnglish);

// The game's screen changed (the loop reports it after each frame): the
// prompts show on the title only.
void ReportFrontScreen(FrontState* front, bool onTitle);

// Whether the prompts show: on the title, with nothing else open, and not
// while a replay plays.
bool PromptsShown(const FrontState& front);
void DrawPrompts(const FrontState& front, Framebuffer* picture);
