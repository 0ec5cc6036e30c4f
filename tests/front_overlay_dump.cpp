// The front end's overlay after keys pressed in the pause menu, as the
// window would press them: each argument after the output file is SDL's name
// of a key, looked up by SDL itself. The picture is written as 800 x 600
// R, G, B, A bytes, for the page's module to draw the same from the same
// presses (web/overlay_test.mjs), and for the window tests to find in the
// window. Before the output file:
//   --settings FILE   the stored settings are FILE's text
//   --title           the title screen shows, and with it its prompts
//   --history FILE    the result card of FILE's last game (a records history)
// The prompts' and the card's lines are printed, one a line.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "front/front.h"
#include "front/prompts.h"

namespace {

bool ReadText(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
    const char* settingsPath = nullptr;
    const char* historyPath = nullptr;
    bool title = false;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-' && argv[first][1] == '-'; ++first) {
        if (std::strcmp(argv[first], "--title") == 0) {
            title = true;
        } else if (std::strcmp(argv[first], "--settings") == 0 && first + 2 < argc) {
            settingsPath = argv[++first];
        } else if (std::strcmp(argv[first], "--history") == 0 && first + 2 < argc) {
            historyPath = argv[++first];
        } else {
            break;
        }
    }
    if (first >= argc || argv[first][0] == '-') {
        std::fprintf(stderr,
                     "usage: %s [--settings FILE] [--title] [--history FILE] OUT [KEY-NAME ...]\n",
                     argv[0]);
        return 2;
    }
    std::string settingsText;
    if (settingsPath != nullptr && !ReadText(settingsPath, &settingsText)) {
        std::fprintf(stderr, "%s: %s cannot be read\n", argv[0], settingsPath);
        return 1;
    }
    ResetFront(&frontEnd);
    LoadFrontSettings(&frontEnd, settingsPath != nullptr ? settingsText.c_str() : nullptr);
    FrontTick(&frontEnd, 1000);
    if (title) {
        ReportFrontScreen(&frontEnd, true);
        const PromptLines lines = TitlePrompts(FrontSettings(&frontEnd), frontEnd.padLast);
        std::printf("%s\n%s\n", lines.first.c_str(), lines.second.c_str());
    }
    if (historyPath != nullptr) {
        std::string text, error;
        std::vector<GameRecord> games;
        if (!ReadText(historyPath, &text) || !ParseHistory(text, &games, &error) || games.empty()) {
            std::fprintf(stderr, "%s: %s holds no game %s\n", argv[0], historyPath, error.c_str());
            return 1;
        }
        ShowFrontResult(&frontEnd, games);
        for (const std::string& line :
             ResultCardLines(frontEnd.resultCard, FrontSettings(&frontEnd))) {
            std::printf("%s\n", line.c_str());
        }
    }
    for (int i = first + 1; i < argc; ++i) {
        const SDL_Keycode key = SDL_GetKeyFromName(argv[i]);
        if (key == SDLK_UNKNOWN) {
            std::fprintf(stderr, "%s: no key is named '%s'\n", argv[0], argv[i]);
            return 2;
        }
        FrontKeyDown(&frontEnd, key, false, false);
    }
    static Framebuffer picture;
    std::vector<unsigned char> bytes(sizeof picture.pixels, 0);
    if (FrontOverlayShown(frontEnd)) {
        DrawFrontOverlay(frontEnd, &picture);
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
            const uint32_t p = picture.pixels[i];
            bytes[i * 4] = static_cast<unsigned char>(p >> 16);
            bytes[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
            bytes[i * 4 + 2] = static_cast<unsigned char>(p);
            bytes[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
        }
    }
    std::FILE* out = std::fopen(argv[first], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: %s cannot be written\n", argv[0], argv[first]);
        return 1;
    }
    return 0;
}
