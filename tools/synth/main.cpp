// pyroskip-synth: renders the game's music and effects from the scores.
//   pyroskip-synth [--seam-reference] OUTDIR SCORE...
// Each score names its own output file; the same scores always give the same
// samples. With --seam-reference each loop is also written as it went into
// the encoder, NAME.loop.wav, and played twice through, straight on, into
// NAME.twice.wav: what looping playback must sound like across the seam.
// The tests compare the three.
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

// The loop played twice in a row: across its middle nothing is wrapped.
bool WriteTwice(const Piece& piece, const std::filesystem::path& outDir) {
    Piece twice = piece;
    for (NoteEvent note : piece.notes) {
        note.start += piece.length;
        twice.notes.push_back(note);
    }
    twice.length = 2 * piece.length;
    MixStats stats;
    return WriteWav((outDir / (piece.outName + ".twice.wav")).string(),
                    ToPcm16(MixPiece(twice, stats)));
}

bool Render(const std::string& scorePath, const std::filesystem::path& outDir, bool seamReference) {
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
    bool ok =
        piece.mp3 ? WriteMp3(partial.string(), pcm, piece.kbps) : WriteWav(partial.string(), pcm);
    if (!ok) {
        std::filesystem::remove(partial);
        return false;
    }
    std::filesystem::rename(partial, target);
    if (seamReference && piece.loop &&
        !(WriteWav((outDir / (piece.outName + ".loop.wav")).string(), pcm) &&
          WriteTwice(piece, outDir))) {
        return false;
    }
    std::printf("%-32s %3d bars %6.2f s  rms %6.1f dBFS  peak %5.1f dBFS  %zu samples limited\n",
                piece.outName.c_str(), piece.bars, static_cast<double>(piece.length) / SampleRate,
                stats.rmsDb, stats.peakDb, stats.limitedSamples);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool seamReference = argc > 1 && std::string(argv[1]) == "--seam-reference";
    if (seamReference) {
        ++first;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: pyroskip-synth [--seam-reference] OUTDIR SCORE...\n");
        return 2;
    }
    std::filesystem::path outDir = argv[first];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (!std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "pyroskip-synth: cannot make the directory %s\n", argv[first]);
        return 1;
    }
    for (int i = first + 1; i < argc; ++i) {
        if (!Render(argv[i], outDir, seamReference)) {
            return 1;
        }
    }
    return 0;
}
