// pyroskip-bench: Google Benchmark's table, then one `figure NAME VALUE` line
// per figure. Run from the repository root, where BGMandSE/ is.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "alloc_count.h"
#include "figures.h"
#include "platform.h"
#include "play/play_state.h"
#include "shell/shell.h"
#include "startup.h"
#include "window_run.h"
#include "worst_frame.h"

// Runs either one child job or the whole benchmark session. A child option with its expected
// argument count hands over at once to that child's function, whose result becomes the exit code.
// Otherwise the program strips its own options from argv, checks the allocation counter, lets
// Google Benchmark read what is left, starts the game and brings it to the worst-case frame. That
// frame gets one trial run before the benchmarks start, and the figures they set are printed after
// they finish. Bad arguments return 2, a failed set-up step 1.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], StartupChildOption) == 0) {
        return RunStartupChild();
    }
    if (argc == 3 && std::strcmp(argv[1], WindowChildOption) == 0) {
        return RunWindowChild(std::atoi(argv[2]));
    }
    if (argc == 3 && std::strcmp(argv[1], CpuChildOption) == 0) {
        return RunCpuChild(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], SoundChildOption) == 0) {
        return RunSoundChild(std::atoi(argv[2]));
    }
    // Ours, taken out before Google Benchmark reads the rest.
    const size_t secondsLength = std::strlen(WindowSecondsOption);
    const size_t bufferLength = std::strlen(AudioBufferOption);
    for (int i = 1; i < argc; ++i) {
        const bool seconds = std::strncmp(argv[i], WindowSecondsOption, secondsLength) == 0;
        const bool buffer = std::strncmp(argv[i], AudioBufferOption, bufferLength) == 0;
        if (seconds || buffer) {
            const int value = std::atoi(argv[i] + (seconds ? secondsLength : bufferLength));
            // atoi gives 0 for text with no leading number, so such values are refused along with
            // 0 and negative ones.
            if (value < 1) {
                std::fprintf(stderr, "pyroskip-bench: %s wants a whole number of %s\n", argv[i],
                             seconds ? "seconds" : "sample frames");
                return 2;
            }
            if (seconds) {
                SetWindowSeconds(value);
            } else {
                SetSoundBenchBuffer(value);
            }
            // The last step copies argv[argc], the null pointer that closes the array, so the
            // shortened list still ends in null.
            for (int j = i; j < argc; ++j) {
                argv[j] = argv[j + 1];
            }
            --argc;
            // The next argument has moved into slot i; stepping back makes the loop's ++i land on
            // it instead of skipping it.
            --i;
        }
    }
    // A counter that cannot see an allocation would report a clean frame.
    StartCountingAllocations();
    int* probe = new int(0);
    // Without a visible use the compiler may drop the new and delete pair, and the count would be
    // 0.
    benchmark::DoNotOptimize(probe);
    delete probe;
    if (StopCountingAllocations() != 1) {
        std::fprintf(stderr, "pyroskip-bench: the allocation counter does not count\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    // Only a warning: the run goes on without the directory.
    if (access("BGMandSE", R_OK) != 0) {
        std::fprintf(stderr,
                     "pyroskip-bench: no BGMandSE/ here: run it from the repository root, or "
                     "start-up decodes no sound\n");
    }
    ChooseHeadlessDrivers();
    if (InitPlatform() != 0) {
        std::fprintf(stderr, "pyroskip-bench: cannot start the window backend\n");
        return 1;
    }
    StartUp();
    if (!ReachWorstFrame()) {
        std::fprintf(stderr, "pyroskip-bench: the game never reached level 5 past 20 seconds\n");
        ShutdownPlatform();
        return 1;
    }
    RestoreWorstFrame();
    RunWorstFrame();
    if (currentScreen != Play) {
        std::fprintf(stderr, "pyroskip-bench: the kept frame ends the game\n");
        ShutdownPlatform();
        return 1;
    }
    std::printf("worst-case frame: frame %d of the game of seed %u, %d bombs in flight\n",
                WorstFrameNumber(), WorstFrameSeed, WorstFrameBombsInFlight());
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintFigures();
    ShutdownPlatform();
    return 0;
}
