// Windows: the game draws with the Japanese fixed-pitch face it ships in
// fonts\ beside the executable, the same face fontconfig picks on Linux.
#include <windows.h>

#include <cstdio>

#include "platform/text_ttf/bundled_face.h"
#include "platform/text_ttf/font_lookup.h"

namespace {

constexpr const char* FontFolder = "fonts\\";
constexpr int MaxMessageChars = MaxFontPathBytes + 256;

bool lookupOpen = false;

// The game is a program with a window only (the GUI subsystem): started by
// a double-click, its stderr goes nowhere a player looks. The runner and the
// tests are console programs, whose line is enough.
bool HasNoConsoleOfItsOwn() {
    const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

void ShowMessageBox(const char* text) {
    wchar_t wide[MaxMessageChars];
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, MaxMessageChars) != 0) {
        MessageBoxW(nullptr, wide, L"Pyroskip", MB_OK | MB_ICONWARNING);
    }
}

}  // namespace

bool OpenFontLookup() {
    lookupOpen = true;
    return true;
}

void CloseFontLookup() {
    lookupOpen = false;
}

bool FindJapaneseMonoFace(int weight, FaceFile* face) {
    return lookupOpen && FindBundledFace(FontFolder, weight, face);
}

void TellFaceMissing(bool found, const char* fontName) {
    char path[MaxFontPathBytes];
    if (!BundledFacePath(FontFolder, path, sizeof path)) {
        std::snprintf(path, sizeof path, "%s%s", FontFolder, BundledFaceFile);
    }
    const char* problem = found ? "cannot be opened" : "is missing";
    std::fprintf(stderr,
                 "pyroskip: no font for %s: %s %s (keep the fonts folder beside pyroskip.exe)\n",
                 fontName, path, problem);
    std::fflush(stderr);
    if (HasNoConsoleOfItsOwn()) {
        char text[MaxMessageChars];
        std::snprintf(text, sizeof text,
                      "The font file\n%s\n%s, so the game shows no text.\n\n"
                      "Unpack the whole zip again: the fonts folder belongs beside pyroskip.exe.",
                      path, problem);
        ShowMessageBox(text);
    }
}
