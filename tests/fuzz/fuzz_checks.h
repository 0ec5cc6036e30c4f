// Properties that must hold for any input, of the runner's two parsers, the
// window's settings file, the player's history and the sound vetting with the mixer's loader
// behind it: the fuzz targets
// and the replay test both run them. Each returns nullptr when
// the input passes, else the broken property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An error line quotes at most a few dozen bytes of the bad input, with its
// control characters escaped: one short line, whatever the input holds.
inline bool OneShortLine(const std::string& text) {
    if (text.empty() || text.size() > 200) {
        return false;
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// The input is the text of a script.
const char* CheckInputScript(const uint8_t* data, size_t size);

// The input is a replay file.
const char* CheckReplayFile(const uint8_t* data, size_t size);

// The input is a command line, one argument per piece between NUL or newline
// characters.
const char* CheckSimOptions(const uint8_t* data, size_t size);

// The input is the text of the window's settings file.
const char* CheckSettingsText(const uint8_t* data, size_t size);

// The input is the text of the player's history of finished games.
const char* CheckHistory(const uint8_t* data, size_t size);

// The input is a sound file's bytes: a WAVE file when they start with RIFF,
// else an MP3.
const char* CheckSoundVetting(const uint8_t* data, size_t size);
