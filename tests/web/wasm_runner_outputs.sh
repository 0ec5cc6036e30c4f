#!/usr/bin/env bash
# The runner built for WebAssembly keeps the native runner's promises for its
# outputs, which WASI alone cannot see: a read-only or hard-linked file is
# refused, a symbolic link keeps pointing at its file, a link to nothing or a
# loop of links is refused, a closed standard stream is refused before the
# first frame (and --help fails on a closed stdout), /dev/stdout is written as it is,
# and an interrupted run leaves no temporary file behind.
# Usage: wasm_runner_outputs.sh WASM-SIM
set -euo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../test_lib.sh"
cd "$work"

expect_status() {  # case expected-status command...
    local name=$1 expected=$2 status=0
    shift 2
    "$@" 2>"$work/$name.err" || status=$?
    [[ $status -eq $expected ]] || fail "$name: status $status, not $expected ($(cat "$work/$name.err"))"
}

echo old >read-only.txt
chmod 444 read-only.txt
expect_status read-only 2 "$sim" --frames 3 --trace read-only.txt
[[ $(cat read-only.txt) == old ]] || fail "read-only: the file was replaced"
grep -q 'read-only.txt: a read-only file; not replaced' read-only.err || fail "read-only: $(cat read-only.err)"

echo old >one.txt
ln one.txt two.txt
expect_status hard-link 2 "$sim" --frames 3 --trace one.txt
[[ $(cat one.txt) == old && $(cat two.txt) == old ]] || fail "hard link: a name was changed"

echo old >target.txt
ln -s target.txt link.txt
expect_status symlink 0 "$sim" --frames 3 --trace link.txt
[[ -L link.txt ]] || fail "symlink: link.txt is no longer a link"
[[ $(wc -l <target.txt) -eq 3 ]] || fail "symlink: the trace did not reach target.txt"

ln -s nowhere.txt dangling.txt
expect_status dangling-link 2 "$sim" --frames 3 --trace dangling.txt
[[ -L dangling.txt && ! -e nowhere.txt ]] || fail "dangling link: a file was made through it"
grep -q 'dangling.txt: a symbolic link to nothing; not written' dangling-link.err ||
    fail "dangling link: $(cat dangling-link.err)"
ln -s loop.txt loop.txt
expect_status link-loop 2 "$sim" --frames 3 --trace loop.txt
grep -q 'loop.txt: a loop of symbolic links; not written' link-loop.err ||
    fail "link loop: $(cat link-loop.err)"

expect_status closed-stdout 2 "$sim" --frames 3 --trace - >&-
expect_status closed-stdout-help 2 "$sim" --help >&-
expect_status closed-dev-stdout 2 "$sim" --frames 3 --trace /dev/stdout >&-
grep -q '^pyroskip-sim: /dev/stdout: cannot write' closed-dev-stdout.err ||
    fail "closed /dev/stdout: $(cat closed-dev-stdout.err)"
expect_status closed-stdin 2 "$sim" --input - --frames 3 --trace stdin.txt <&-
[[ ! -e stdin.txt ]] || fail "closed stdin: stdin.txt was written"
[[ $("$sim" --frames 3 --trace /dev/stdout | wc -l) -eq 3 ]] || fail "/dev/stdout: no trace"

"$sim" --frames 10000000 --trace long.txt 2>/dev/null &
pid=$!
for _ in $(seq 100); do
    compgen -G 'long.txt.partial-*' >/dev/null && break
    sleep 0.1
done
compgen -G 'long.txt.partial-*' >/dev/null || fail "interrupt: the run made no temporary file"
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[[ $status -eq 130 ]] || fail "interrupt: status $status, not 130"
leftovers=$(compgen -G '*.partial-*' || true)
[[ -z $leftovers ]] || fail "interrupt: left $leftovers"
[[ ! -e long.txt ]] || fail "interrupt: long.txt was made"
echo "read-only and hard-linked outputs refused, a link kept, links to nothing refused, closed streams refused, /dev/stdout written, nothing left after an interrupt"
