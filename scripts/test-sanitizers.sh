#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there (leak checking included). JOBS=N sets the job count.
set -euo pipefail
source "$(dirname "$0")/common.sh"
top=$poronami_top
start_log test-sanitizers 3
step "パッケージを入れています" "Installing packages"
install_packages
step "サニタイザー付きでビルドしています" "Building with sanitizers"
configure_logged "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug \
    -DPORONAMI_SANITIZE=ON -DPORONAMI_WERROR=ON -DPORONAMI_BUILD_BENCH=OFF
build_logged "$top/build-asan"
step "テストしています" "Running the tests"
cd "$top/build-asan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
status=0
run_ctest || status=$?
exit "$status"
