#!/usr/bin/env bash
# Fails, naming the files, when any C++ file of the repository differs from
# what clang-format makes of it (.clang-format). `clang-format -i FILE` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# third_party/ holds others' code as they wrote it.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:third_party/*')
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$log"; then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$log" | cut -d: -f1 | sort -u |
        sed 's/^/not formatted: /' >&2
    exit 1
fi
