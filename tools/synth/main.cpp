// pyroskip-synth: renders the game's music and effects from the scores.
//   pyroskip-synth OUTDIR SCORE...
// Each score names its own output file; the same scores always give the same
// samples.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mixdown.h"
#include "mp3_out.h"
#include "pcm_out.h"
#include "score.h"

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool Render(const std::string& scorePath, const std::filesystem::path& outDir) {
    Piece piece = ParseScore(scorePath);
    if (!EndsWith(piece.outName, piece.mp3 ? ".mp3" : ".wav")) {
        std::fprintf(stderr, "%s: the output name '%s' does not match its format\n",
                     scorePath.c_str(), piece.outName.c_str());
        return false;
    }
    MixStats stats;
    StereoBuffer mix = MixPiece(piece, stats);
    std::vector<int16_t> pcm = ToPcm16(mix);
    std::filesystem::path target = outDir / piece.outName;
    std::filesystem::path partial = target;
    partial += ".part";
    bool ok = piece.mp3 ? WriteMp3(partial.string(), pcm, piece.kbps, piece.loop)
                        : WriteWav(partial.string(), pcm);
    if (!ok) {
        std::filesystem::remove(partial);
        return false;
    }
    std::filesystem::rename(partial, target);
    std::printf("%-32s %3d bars %6.2f s  rms %6.1f dBFS  peak %5.1f dBFS  %zu samples limited\n",
                piece.outName.c_str(), piece.bars, static_cast<double>(piece.length) / SampleRate,
                stats.rmsDb, stats.peakDb, stats.limitedSamples);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pyroskip-synth OUTDIR SCORE...\n");
        return 2;
    }
    std::filesystem::path outDir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (!std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "pyroskip-synth: cannot make the directory %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        if (!Render(argv[i], outDir)) {
            return 1;
        }
    }
    return 0;
}
