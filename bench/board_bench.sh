#!/usr/bin/env bash
# The board's throughput:
# - level-5 games verified a second by one pyroskip-board on one core: the
#   3,847-frame level-5 game of tests/replay/window_level5_auto.replay sent
#   again and again; each is played through in full before it is refused
#   (an AUTO game is on no board, so none is found listed by its hash), and
#   the server's own CPU time is counted;
# - runs sent at once to one server on SQLite, and to two servers sharing a
#   PostgreSQL database (started here as nobody, as the board's tests do),
#   each listed exactly once.
# usage: bench/board_bench.sh [BUILD]  (as root, for PostgreSQL's nobody)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
echo "load: $(uptime)"

# A server in the background: $1 its name, then its command. Sets port and
# pid once it listens.
start_board() {
    local name=$1
    shift
    "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do
        grep -q 'listening on' "$work/$name.out" && break
        sleep 0.05
    done
    port=$(sed -n 's/.*:\([0-9]*\)$/\1/p' "$work/$name.out")
}

# CPU seconds a process has used.
cpu_seconds() {
    awk -v tick="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / tick }' "/proc/$1/stat"
}

# ---- Verifying, one core.
game="$source_dir/tests/replay/window_level5_auto.replay"
frames=$(tail -1 "$game" | cut -d' ' -f2)
runs=40
core=$(( $(nproc) - 1 ))
start_board verify taskset -c "$core" "$build/pyroskip-board" --listen 127.0.0.1:0 \
    --db "$work/verify.db" --rate 1000000
board=$pid
curl -s -o /dev/null --data-binary @"$game" "http://127.0.0.1:$port/runs?name=warm"
before=$(cpu_seconds "$board")
for _ in $(seq $runs); do
    curl -s -o /dev/null -w '%{http_code}\n' --data-binary @"$game" \
        "http://127.0.0.1:$port/runs?name=v"
done >"$work/verify.codes"
after=$(cpu_seconds "$board")
[[ $(grep -c 403 "$work/verify.codes") -eq $runs ]] || { echo "not every run was judged"; exit 1; }
echo "$frames $runs $before $after" | awk '{
    s = ($4 - $3) / $2
    printf "board verify (core %s): %d-frame level-5 game in %.3f s of CPU: %.0f times real time, %.1f runs/s\n",
        "'"$core"'", $1, s, $1 / 60 / s, 1 / s }'
runner=$( { /usr/bin/time -f %U "$build/pyroskip-sim" --replay "$game" --verify >/dev/null; } 2>&1 )
echo "runner --verify of the same game: $runner s of CPU"

# ---- Runs to send: level-5 games standing still after a run-up of k frames.
n=100
for k in $(seq 1 $n); do
    printf '.*%d\nright\n.\nright\n.\nright\n.\nright\n.\nconfirm\n.*640\n' "$k" >"$work/r$k.txt"
done
seq 1 $n | xargs -P 4 -I{} "$build/pyroskip-sim" --seed 5 --input "$work/r{}.txt" \
    --record "$work/r{}.replay"

# Sends the n runs, 8 at a time, in turn to each port given; prints the
# seconds it took.
send_all() {
    local ports=("$@") start end
    for k in $(seq 1 $n); do
        echo "$k ${ports[$((k % ${#ports[@]}))]}"
    done >"$work/plan"
    start=$(date +%s.%N)
    # shellcheck disable=SC2016  # expanded by the sh that xargs starts
    xargs -P 8 -n 2 sh -c 'curl -s -o /dev/null -w "%{http_code}\n" --data-binary @"$0/r$1.replay" \
        "http://127.0.0.1:$2/runs?name=b$1"' "$work" <"$work/plan" >"$work/codes"
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.2f", $2 - $1 }'
}

# ---- One server on SQLite.
start_board sqlite "$build/pyroskip-board" --listen 127.0.0.1:0 --db "$work/b.db" \
    --rate 1000000
took=$(send_all "$port")
echo "sqlite, one server: $(grep -c 201 "$work/codes") of $n listed in $took s:" \
    "$(echo "$n $took" | awk '{ printf "%.1f runs/s", $1 / $2 }')"

# ---- Two servers on one PostgreSQL.
pg_bin=/usr/lib/postgresql/15/bin
if [[ ! -x $pg_bin/initdb ]]; then
    echo "postgresql: not measured (no $pg_bin/initdb)"
    exit 0
fi
mkdir "$work/pg"
chown nobody: "$work/pg"
chmod 755 "$work"
runuser -u nobody -- "$pg_bin/initdb" -D "$work/pg/data" -A trust -U nobody --no-sync >/dev/null
runuser -u nobody -- "$pg_bin/postgres" -D "$work/pg/data" -k "$work/pg" -c listen_addresses= \
    -c max_connections=200 2>"$work/pg/log" &
pids+=($!)
for _ in $(seq 300); do
    grep -q 'ready to accept connections' "$work/pg/log" && break
    sleep 0.1
done
psql() { /usr/bin/psql -X -A -t -d "postgresql://nobody@/$1?host=$work/pg" -c "$2"; }
psql postgres "CREATE DATABASE bench" >/dev/null
uri="postgresql://nobody@/bench?host=$work/pg"
start_board pga "$build/pyroskip-board" --listen 127.0.0.1:0 --db "$uri" --rate 1000000
a=$port
start_board pgb "$build/pyroskip-board" --listen 127.0.0.1:0 --db "$uri" --rate 1000000
b=$port
took=$(send_all "$a" "$b")
listed=$(psql bench "SELECT count(*) || ' listed, ' || sum(verifications) || ' verifications'
    FROM runs WHERE state = 'listed'")
echo "postgresql, two servers: $(grep -c 201 "$work/codes") of $n answered 201 in $took s:" \
    "$(echo "$n $took" | awk '{ printf "%.1f runs/s", $1 / $2 }'); in the table: $listed"
