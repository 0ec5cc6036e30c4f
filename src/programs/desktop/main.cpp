// The game: opens the window and plays until Escape or the close button.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/window_session.h"
#include "front/settings.h"
#include "platform.h"
#include "platform/window_api/window_api.h"
#include "replay/quote.h"
#include "shell.h"

namespace {

constexpr int ExitWriteFailed = 1;
constexpr int ExitBadOption = 2;
constexpr int MaxScale = 8;

const char* const Usage =
    "usage: pyroskip [--calm] [--language ja|en] [--fullscreen] [--scale N]\n"
    "                [--record FILE | --replay FILE] [--help] [--version]\n"
    "       pyroskip FILE.replay   (plays it, as --replay does)\n"
    "A one-screen arcade game: dodge the bombs for 60 seconds.\n"
    "Keys: arrows walk (title: level and corridor display), Z jumps and starts,\n"
    "X walks slowly, down ducks, hold A for AUTO when starting, P pauses (and\n"
    "opens the menu: volumes, keys, language), M mutes, C toggles calm pictures,\n"
    "F11 or Alt+Enter toggles fullscreen, Escape quits (in the menu it goes back);\n"
    "S saves the last game's"
    " replay from its result screen, R shows your records.\n"
    "  --calm        calm pictures: no screen shake, a steady explosion flash\n"
    "  --language L  screen texts in Japanese (ja, the game's own) or English (en)\n"
    "  --fullscreen  start fullscreen on the desktop\n"
    "  --scale N     open the window at N times 800 x 600 (1 to 8)\n"
    "  --record FILE write the whole session to FILE as a replay when it ends\n"
    "  --replay FILE play the replay FILE in the window (P pauses, F plays it\n"
    "                four times as fast, Escape quits)\n"
    "These options count for this run only; the menu's settings are kept in\n"
    "settings.ini in the user's config folder, one \"name = value\" a line:\n"
    "%s"
    "Photosensitivity warning: the game shows flashing lights and a shaking\n"
    "screen, which may trigger seizures in people with photosensitive epilepsy.\n"
    "--calm keeps the picture still and the explosions steady.\n";

// A whole number from 1 to MaxScale, or 0.
int ParseScale(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > MaxScale) {
        return 0;
    }
    return static_cast<int>(value);
}

void PrintUsage() {
    std::printf(Usage, SettingsHelp().c_str());
    // The second place is found from where this program is, and spelled
    // with the separator it ends in, the system's own.
    const char* installed = InstalledDataDir();
    const size_t length = std::strlen(installed);
    const char separator = length > 0 ? installed[length - 1] : '/';
    std::printf(
        "Sounds: BGMandSE%c in the working directory, else %sBGMandSE%c;\n"
        "without them the game is silent.\n",
        separator, length > 0 ? installed : "../share/pyroskip/", separator);
}

// A refused start: shown to a player with no terminal as well.
int Refused(int status) {
    ReportStartFailure();
    return status;
}

// 0 once everything printed has gone out; a closed or full stdout is a
// failure.
int Written(FILE* stream) {
    return std::fflush(stream) == 0 && std::ferror(stream) == 0 ? 0 : ExitWriteFailed;
}

}  // namespace

int main(int argc, char** argv) {
    ConnectTerminal();
    int scale = 0;
    bool fullscreen = false;
    bool calm = false;
    int language = -1;  // not given
    std::string recordPath;
    std::string replayPath;
    // Any option, a replay's file included, is a run of its own: the first
    // start waits for a plain one.
    const bool plainRun = argc == 1;
    // A file alone, as a file manager or a drop on the program gives it, is
    // a replay to play.
    if (argc == 2 && argv[1][0] != '-' && argv[1][0] != '\0') {
        replayPath = argv[1];
        argc = 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage();
            return Written(stdout);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pyroskip %s\n", PYROSKIP_VERSION);
            return Written(stdout);
        }
        if (std::strcmp(argv[i], "--calm") == 0) {
            calm = true;
            continue;
        }
        if (std::strcmp(argv[i], "--language") == 0) {
            const char* value = i + 1 < argc ? argv[i + 1] : "";
            if (std::strcmp(value, "ja") != 0 && std::strcmp(value, "en") != 0) {
                std::fprintf(stderr, "pyroskip: --language takes ja or en\n");
                return Refused(ExitBadOption);
            }
            language = std::strcmp(argv[++i], "en") == 0 ? LanguageEnglish : LanguageJapanese;
            continue;
        }
        if (std::strcmp(argv[i], "--fullscreen") == 0) {
            fullscreen = true;
            continue;
        }
        if (std::strcmp(argv[i], "--scale") == 0) {
            if (i + 1 == argc || ParseScale(argv[i + 1]) == 0) {
                std::fprintf(stderr, "pyroskip: --scale takes a whole number from 1 to %d\n",
                             MaxScale);
                return Refused(ExitBadOption);
            }
            scale = ParseScale(argv[++i]);
            continue;
        }
        if (std::strcmp(argv[i], "--record") == 0 || std::strcmp(argv[i], "--replay") == 0) {
            const bool record = std::strcmp(argv[i], "--record") == 0;
            if (i + 1 == argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "pyroskip: %s takes a file\n", argv[i]);
                return Refused(ExitBadOption);
            }
            (record ? recordPath : replayPath) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "pyroskip: unknown option '%s' (see --help)\n",
                     Quoted(argv[i]).c_str());
        return Refused(ExitBadOption);
    }
    if (!recordPath.empty() && !replayPath.empty()) {
        std::fprintf(stderr, "pyroskip: --record and --replay do not go together\n");
        return Refused(ExitBadOption);
    }
    if (!recordPath.empty() && !RecordPathUsable(recordPath)) {
        return Refused(ExitBadOption);
    }
    // The options win over the settings file for this run.
    LoadPlayerSettings();
    if (plainRun) {
        OfferFirstStart();
    }
    if (calm) {
        SetCalmPictures(true);
    }
    if (language >= 0) {
        SetScreenLanguage(static_cast<ScreenLanguage>(language));
    }
    SetWindowStart(scale, fullscreen);
    const int status =
        replayPath.empty() ? RunWindowSession(recordPath) : PlayReplayInWindow(replayPath);
    if (status != 0) {
        ReportStartFailure();
    }
    // Everything is closed and written. What the libraries still do at exit
    // (a graphics driver's compiler tearing itself down) would keep the
    // process for a good part of a second after its window has gone.
    std::fflush(nullptr);
    std::_Exit(status);
}
