#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest: first in the ordinary
# build, then again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" --test
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-test" -j "$(nproc)"
(cd "$root/build-test" && ctest --output-on-failure -j "$(nproc)")

# The sanitizer pass, leaving out only package_deb, which packs the same files
# again. Leaks are suppressed in third-party libraries only (tests/lsan.supp).
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPYROSKIP_SANITIZE=ON -DPYROSKIP_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)"
cd "$root/build-asan"
ctest --output-on-failure -j "$(nproc)" -E '^package_deb$'
