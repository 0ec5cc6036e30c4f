// pyroskip-flash-count: the general flashes of a folder of PNG frames, one
// PNG per frame at 60 frames a second, taken in the order of their names
// (the runner's --png DIR --every 1 writes such a folder).
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "flash_count.h"

namespace {

// Status 1 means only that the count passed the limit, so a script can tell a failed check from a
// run that could not count at all.
constexpr int ExitOverLimit = 1;
constexpr int ExitBadInput = 2;

const char* const Usage =
    "usage: pyroskip-flash-count [--limit N] DIR\n"
    "Counts general flashes in DIR/*.png, one PNG per frame at 60 a second:\n"
    "every 341 x 256 window stepped by 32 pixels; a transition is a quarter of\n"
    "the window changing relative luminance by 0.1 or more one way, the darker\n"
    "side under 0.8; a flash is a pair of opposite transitions. Prints the most\n"
    "flashes any window shows in any second.\n"
    "  --limit N  exit with status 1 when that is more than N\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "pyroskip-flash-count: %s\n", message.c_str());
    return ExitBadInput;
}

// Fills `rgb` with tightly packed rows, three bytes a pixel, resizing it so one buffer serves
// every frame. The sizes are written only once the header has been read.
bool ReadPng(const std::string& path, std::vector<uint8_t>* rgb, int* width, int* height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the byte count from it; libpng
    // then converts grey or palette files to RGB as it reads.
    image.format = PNG_FORMAT_RGB;
    rgb->resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) != 0;
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    png_image_free(&image);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // -1 stands for no limit, because 0 is a valid one that fails on a single flash.
    long limit = -1;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        // A `--limit` with nothing after it falls through to the last branch and is reported as an
        // unexpected argument, as is a second folder.
        if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            char* end = nullptr;
            limit = std::strtol(argv[++i], &end, 10);
            // An empty argument also leaves `end` on a terminator, so it needs its own test; `12x`
            // is caught because `end` stops at the x.
            if (*argv[i] == '\0' || *end != '\0' || limit < 0) {
                return Fail(std::string("--limit needs a whole number, not '") + argv[i] + "'");
            }
        } else if (argv[i][0] != '-' && dir.empty()) {
            dir = argv[i];
        } else {
            return Fail(std::string("unexpected argument '") + argv[i] + "' (see --help)");
        }
    }
    if (dir.empty()) {
        return Fail("no folder given (see --help)");
    }

    std::vector<std::string> files;
    std::error_code error;
    // With an error code, a failed open or step ends the loop instead of throwing, and the check
    // after the loop tells that apart from a normal end.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".png") {
            files.push_back(it->path().string());
        }
    }
    if (error) {
        return Fail(dir + ": " + error.message());
    }
    if (files.size() < 2) {
        return Fail(dir + ": fewer than two PNG frames");
    }
    // Directory order is unspecified, and this sort compares characters, so frame numbers need
    // leading zeros: `10.png` comes before `9.png`.
    std::sort(files.begin(), files.end());

    FlashCounter counter;
    std::vector<uint8_t> rgb;
    for (const std::string& file : files) {
        int width = 0;
        int height = 0;
        if (!ReadPng(file, &rgb, &width, &height)) {
            return Fail(file + ": not a readable PNG");
        }
        if (counter.frames == 0 && !StartFlashCounter(&counter, width, height)) {
            return Fail(file + ": smaller than one 341 x 256 window");
        }
        if (width != counter.width || height != counter.height) {
            return Fail(file + ": not the size of the first frame");
        }
        AddFlashFrame(&counter, rgb.data());
    }
    const FlashCounter& c = counter;
    std::printf("%d flashes in one second at most, over %lld frames", c.mostFlashes,
                static_cast<long long>(c.frames));
    // The position and frame mean something only once a flash was found; the frame number indexes
    // the sorted names.
    if (c.mostFlashes > 0) {
        std::printf(" (window at %d,%d, the second ending at %s)", c.mostX, c.mostY,
                    std::filesystem::path(files[static_cast<size_t>(c.mostEndFrame)])
                        .filename()
                        .string()
                        .c_str());
    }
    std::printf("\n");
    // With `--limit 3`, three flashes still give status 0 and four give 1.
    return limit >= 0 && c.mostFlashes > limit ? ExitOverLimit : 0;
}
