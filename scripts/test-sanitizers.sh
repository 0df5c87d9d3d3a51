#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there (leak checking included).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top="$here/.."
"$here/install-packages.sh"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPORONAMI_SANITIZE=ON -DPORONAMI_WERROR=ON -DPORONAMI_BUILD_BENCH=OFF >/dev/null
cmake --build "$top/build-asan" -j "$(nproc)"
cd "$top/build-asan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
ctest --output-on-failure -j "$(nproc)"
