#!/usr/bin/env bash
# The launcher beside the arm64 programs, with a stand-in for qemu-user: it
# finds its program through a symbolic link from another folder, and says in
# one line what is missing when the program is not there.
# Usage: launcher_test.sh LAUNCHER-TEMPLATE
set -euo pipefail
template=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mkdir -p "$work/build/aarch64" "$work/bin"
# The stand-in runs the program it is given with the rest of its options.
printf '#!/bin/sh\nexec "$@"\n' >"$work/qemu"
printf '#!/bin/sh\necho "ran with: $*"\n' >"$work/build/aarch64/pyroskip-sim"
chmod +x "$work/qemu" "$work/build/aarch64/pyroskip-sim"
sed -e "s|@QEMU@|$work/qemu|g" -e "s|@PROGRAM@|pyroskip-sim|g" "$template" \
    >"$work/build/pyroskip-sim"
chmod +x "$work/build/pyroskip-sim"
ln -s "$work/build/pyroskip-sim" "$work/bin/pyroskip-sim"

[[ $("$work/build/pyroskip-sim" --seed 1) == "ran with: --seed 1" ]] || fail "run from its folder"
[[ $(cd / && "$work/bin/pyroskip-sim" "a b") == "ran with: a b" ]] || fail "run through a link"

rm "$work/build/aarch64/pyroskip-sim"
status=0
err=$("$work/bin/pyroskip-sim" 2>&1 >/dev/null) || status=$?
[[ $status -eq 1 ]] || fail "a missing program exits $status"
[[ $err == *"no arm64 program at $work/build/aarch64/pyroskip-sim"* ]] || fail "it said '$err'"
[[ $(printf '%s\n' "$err" | wc -l) -eq 1 ]] || fail "more than one line: $err"
echo "the launcher finds its program from its folder and through a link"
