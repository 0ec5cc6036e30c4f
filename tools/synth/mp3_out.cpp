/*
 * Encodes interleaved 16-bit samples by writing them to a temporary WAVE file beside the target
 * and running lame on it.
 */
#include "mp3_out.h"

#include <cstdio>
#include <cstdlib>

#include "pcm_out.h"

bool WriteMp3(const std::string& path, const std::vector<int16_t>& interleaved, int kbps) {
    // The path reaches the shell between single quotes, so a quote inside it would end the quoting
    // early.
    if (path.find('\'') != std::string::npos) {
        std::fprintf(stderr, "pyroskip-synth: %s: the path may not contain a quote\n",
                     path.c_str());
        return false;
    }
    // lame reads a WAVE file more dependably than raw samples on a pipe.
    std::string input = path + ".in.wav";
    if (!WriteWav(input, interleaved)) {
        return false;
    }
    std::string command = "lame --quiet --noreplaygain -m j -b " + std::to_string(kbps) + " '" +
                          input + "' '" + path + "'";
    int status = std::system(command.c_str());
    // Comes before the status check, so the temporary file goes after a failed run too.
    std::remove(input.c_str());
    if (status != 0) {
        std::fprintf(stderr, "pyroskip-synth: %s: lame failed (is Debian's lame installed?)\n",
                     path.c_str());
        return false;
    }
    return true;
}
