#!/usr/bin/env bash
# The game's own command line: --help (with its flashing warning and the
# sounds' folders) and --version succeed; an unknown option, --scale without
# a whole number from 1 to 8, --language without ja or en, --record or
# --replay without a file, both together, --record into a folder or into a
# folder that is not there, or a file alone that cannot be read, is a usage
# error with status 2 and one line on stderr naming it, before any window
# opens.
set -euo pipefail
game=$1
fail=0
out=$("$game" --help) && grep -q '^usage: pyroskip' <<<"$out" && grep -q '^Photosensitivity warning' <<<"$out" &&
    grep -q -- '--calm' <<<"$out" || { echo "--help"; fail=1; }
# The data directory beside the program, bin/../share/pyroskip, spelled in
# full without "..", whether or not it exists (a build folder has none).
installed=$(dirname "$(dirname "$(realpath "$game")")")/share/pyroskip/
[[ $(grep '^Sounds: ' <<<"$out") == "Sounds: BGMandSE/ in the working directory, else ${installed}BGMandSE/;" ]] ||
    { echo "--help: $(grep '^Sounds: ' <<<"$out")"; fail=1; }
out=$("$game" --version) && grep -qE '^pyroskip [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out" ||
    { echo "--version: $out"; fail=1; }
# A failed write is a failure: stdout closed or full.
for option in --help --version; do
    "$game" "$option" >&- && { echo "$option with stdout closed succeeded"; fail=1; }
    "$game" "$option" >/dev/full && { echo "$option into a full device succeeded"; fail=1; }
done
bad() {  # what-it-names option...
    local err status=0
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" "${@:2}" 2>&1 >/dev/null) || status=$?
    [[ $status -eq 2 && $(wc -l <<<"$err") -eq 1 && $err == *"$1"* ]] ||
        { echo "${*:2}: status $status, stderr: $err"; fail=1; }
}
bad --windowed --windowed
bad --scale --scale
bad --scale --scale 0
bad --scale --scale 9
bad --scale --scale 2x
bad --scale --fullscreen --scale ''
bad --bogus --scale 2 --bogus
bad --language --language
bad --language --language fr
bad --language --calm --language EN
bad '--record takes a file' --record
bad '--replay takes a file' --calm --replay ''
bad 'do not go together' --record a.replay --replay b.replay
bad 'Is a directory' --record /
bad 'no folder /no-such-folder' --record /no-such-folder/game.replay
# A file alone is a replay to play, read before any window opens.
bad 'no-such.replay: ' no-such.replay
bad "unknown option 'no-such.replay'" --calm no-such.replay
exit $fail
