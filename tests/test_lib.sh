# What every test script shares, sourced by scripts that run under
# `set -euo pipefail`: failing with one line, waiting for a program to end,
# and playing one soak game through two runners to compare what they write.

# A script may set `fail_context` to a command that prints more on failure.
fail_context=:

fail() {  # message...
    echo "FAIL: $*" >&2
    $fail_context >&2 || true
    exit 1
}

# Waits up to SECONDS (10 unless given) for the program whose process id is
# in `game_pid` to end, and checks its exit status.
wait_exit() {  # name expected-status [seconds]
    local status=0 tenths=$((${3:-10} * 10))
    for _ in $(seq "$tenths"); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$1: the game did not end"
    wait "$game_pid" || status=$?
    game_pid=
    [[ $status -eq $2 ]] || fail "$1: exit status $status, not $2"
}

# The soak plays the game with its seeded restless player, checks that every
# level, both settings, a loss and a win came up, and writes down the input
# words it gave as a script; two runners then play that script, each through
# a function of the calling script called as `RUNNER SEED SCRIPT OUT-PREFIX`
# that writes OUT-PREFIX.trace and OUT-PREFIX.calls and returns the runner's
# status (it runs in a condition, where `set -e` does not stop it). Their traces must have
# FRAMES lines and be the same byte for byte, and so must their calls logs.
# The soak's tally is left in DIR/tally.txt.
soak_and_compare() {  # soak seed frames dir runner-a runner-b
    local soak=$1 seed=$2 frames=$3 dir=$4 first=$5 second=$6 lines
    "$soak" --seed "$seed" --frames "$frames" --script "$dir/game.txt" >"$dir/tally.txt" ||
        fail "seed $seed: the soak's game did not pass: $(cat "$dir/tally.txt")"
    "$first" "$seed" "$dir/game.txt" "$dir/$first" || fail "seed $seed: $first failed"
    "$second" "$seed" "$dir/game.txt" "$dir/$second" || fail "seed $seed: $second failed"
    lines=$(wc -l <"$dir/$first.trace")
    [[ $lines -eq $frames ]] || fail "seed $seed: the $first trace has $lines frames, not $frames"
    cmp -s "$dir/$first.trace" "$dir/$second.trace" ||
        fail "seed $seed: the traces differ, first at: $(diff "$dir/$first.trace" \
            "$dir/$second.trace" | head -2 | cut -c1-300)"
    cmp -s "$dir/$first.calls" "$dir/$second.calls" || fail "seed $seed: the calls logs differ"
}
