#!/usr/bin/env bash
# The game's own command line: --help and --version succeed, anything else is
# a usage error with status 2 and one line on stderr.
set -uo pipefail
game=$1
fail=0
out=$("$game" --help) && grep -q '^usage: pyroskip' <<<"$out" || { echo "--help"; fail=1; }
out=$("$game" --version) && grep -qE '^pyroskip [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out" ||
    { echo "--version: $out"; fail=1; }
err=$("$game" --fullscreen 2>&1 >/dev/null); status=$?
[[ $status -eq 2 && $(wc -l <<<"$err") -eq 1 && $err == *--fullscreen* ]] ||
    { echo "unknown option: status $status, stderr: $err"; fail=1; }
exit $fail
