#!/usr/bin/env bash
# Builds the libFuzzer targets (the runner's parsers, the settings file, the
# history of games, the sound vetting with the game's decoders behind it) with clang and runs each for a bounded time,
# starting from the corpus in tests/fuzz/corpus.
# New finds go to OUT/corpus, crashing inputs to OUT/artifacts.
# Usage: run_fuzz.sh [OUT-DIR [SECONDS [TARGET...]]]
#   defaults: build-fuzz in the repository, 60 seconds, every target.
# Exit 77 (skipped) when clang++ is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-fuzz}
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(input_script replay_file sim_options settings_text history sound_vetting)

clang=$(command -v clang++ || command -v clang++-14 || true)
if [[ -z $clang ]]; then
    echo "SKIPPED: clang++ is not installed (tools/install-deps.sh --test installs clang and libclang-rt-14-dev)"
    exit 77
fi

declare -A sources=(
    [input_script]="tests/fuzz/input_script_check.cpp src/sim/input_script.cpp src/replay/input_words.cpp
                    src/replay/quote.cpp"
    [replay_file]="tests/fuzz/replay_file_check.cpp src/replay/replay_file.cpp src/replay/input_words.cpp
                   src/replay/quote.cpp src/replay/words.cpp src/replay/daily.cpp"
    [sim_options]="tests/fuzz/sim_options_check.cpp src/sim/options.cpp src/replay/quote.cpp
                   src/replay/daily.cpp src/replay/replay_file.cpp src/replay/input_words.cpp
                   src/replay/words.cpp"
    [settings_text]="tests/fuzz/settings_text_check.cpp src/front/settings.cpp src/front/key_names.cpp
                     src/front/vital_keys.cpp src/replay/player_name.cpp"
    [history]="tests/fuzz/history_check.cpp src/replay/records.cpp src/replay/daily.cpp
               src/replay/replay_file.cpp src/replay/words.cpp src/replay/input_words.cpp
               src/replay/quote.cpp"
    [sound_vetting]="tests/fuzz/sound_vetting_check.cpp src/platform/sound_vetting/sound_vetting.cpp
                     src/platform/sdl/sound_decode.cpp src/platform/sdl/mp3_decode.cpp
                     src/platform/sdl/file_read_posix.cpp src/replay/quote.cpp"
)
declare -A checks=([input_script]=CheckInputScript [replay_file]=CheckReplayFile
                   [sim_options]=CheckSimOptions
                   [settings_text]=CheckSettingsText [history]=CheckHistory
                   [sound_vetting]=CheckSoundVetting)
# The MP3 decoder is ours and instrumented with the rest, SDL's WAVE loader
# and the mixer are the system's; a sound file of a few frames is a few
# kilobytes.
declare -A libraries=([sound_vetting]="-isystem third_party/dr_mp3 $(pkg-config --cflags --libs sdl2 SDL2_mixer)")
declare -A max_len=([sound_vetting]=16384)

mkdir -p "$out"
for target in "${targets[@]}"; do
    [[ -n ${sources[$target]:-} ]] || { echo "run_fuzz.sh: unknown target '$target'" >&2; exit 2; }
    binary=$out/fuzz-$target
    # shellcheck disable=SC2086
    (cd "$root" && "$clang" -std=c++20 -g -O1 -Wall -Wextra -Werror \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
        -Isrc -Isrc/play -Isrc/platform/api -Itests -DFUZZ_CHECK="${checks[$target]}" \
        tests/fuzz/fuzz_entry.cpp ${sources[$target]} ${libraries[$target]:-} -o "$binary")
done

status=0
for target in "${targets[@]}"; do
    mkdir -p "$out/corpus/$target" "$out/artifacts/$target"
    echo "== fuzzing $target for $seconds s"
    if ! "$out/fuzz-$target" -max_total_time="$seconds" -max_len="${max_len[$target]:-4096}" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target/" \
        "$out/corpus/$target" "$root/tests/fuzz/corpus/$target" 2>"$out/$target.log"; then
        tail -n 60 "$out/$target.log"
        echo "FAILED: $target; the input is in $out/artifacts/$target/." \
             "Once fixed, copy it to tests/fuzz/regressions/$target/."
        status=1
    else
        grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done)' \
            "$out/$target.log" || true
    fi
done
exit $status
