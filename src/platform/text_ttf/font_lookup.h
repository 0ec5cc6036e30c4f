// Finds the typeface behind a font name. The game's font names are not names
// of real typefaces; every one of them stands for a fixed-pitch face that can
// show the Japanese texts: fontconfig picks it for us (font_lookup_posix.cpp);
// on Windows it is the face the game ships (font_lookup_windows.cpp).
#pragma once

constexpr int MaxFontPathBytes = 1024;

struct FaceFile {
    char path[MaxFontPathBytes];
    int index;   // face index inside a collection file
    int weight;  // stroke weight on the 100..900 scale (400 normal)
};

// Loads fontconfig's configuration as it stands now (FONTCONFIG_FILE
// included). False when it cannot be loaded.
bool OpenFontLookup();
void CloseFontLookup();
// The Japanese-capable fixed-pitch face nearest to `weight` (100..900). False
// when there is none, or when the best match cannot show Japanese.
bool FindJapaneseMonoFace(int weight, FaceFile* face);
// Tells the player, once, that the game draws no text: no face was found
// (`found` false) or the one found cannot be opened. One line on stderr
// naming `fontName` and what to do; on Windows, where the face is a file the
// game ships, the line names that file, and the game (a program with a
// window and no console to read) shows it in a message box as well.
void TellFaceMissing(bool found, const char* fontName);
