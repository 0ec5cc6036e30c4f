#!/usr/bin/env bash
# The arm64 programs hold no fused multiply-add: GCC fuses a * b + c into one
# instruction on arm64 unless told not to, and the single rounding it makes
# moves a bomb's distance or a fragment's pixel now and then, so that the
# game would no longer be the x86-64 game frame for frame.
# Usage: no_fused_arithmetic.sh BUILD-ARM64
set -euo pipefail
build=$1
status=0
for program in pyroskip pyroskip-sim; do
    fused=$(aarch64-linux-gnu-objdump -d --no-show-raw-insn "$build/aarch64/$program" |
            grep -cE $'\t(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)\t' || true)
    if [[ $fused -ne 0 ]]; then
        echo "FAIL: $program has $fused fused multiply-add instructions" >&2
        status=1
    fi
done
[[ $status -eq 0 ]] && echo "no fused multiply-add in the arm64 programs"
exit $status
