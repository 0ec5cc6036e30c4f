#!/usr/bin/env bash
# The unit tests built for Windows, run under wine from the source folder
# (their fixtures read BGMandSE/ from there).
# Usage: unit_tests.sh PYROSKIP-TESTS-EXE SOURCE-DIR
set -euo pipefail
tests=$1
source_dir=$2
source "$(dirname "$0")/wine_lib.sh"
cd "$source_dir" || exit 1
$wine "$tests" --gtest_brief=1
