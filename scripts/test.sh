#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every test through ctest.
# JOBS=N sets the number of compile and test jobs (default: all cores). The terminal shows
# failures and ctest's summary; every line is in the log.
set -euo pipefail
source "$(dirname "$0")/common.sh"
start_log test 3
step "パッケージを入れています" "Installing packages"
install_packages
step "ビルドしています" "Building with warnings as errors"
configure_logged "$poronami_top/build" -DPORONAMI_WERROR=ON
build_logged "$poronami_top/build"
step "テストしています" "Running the tests"
cd "$poronami_top/build"
status=0
# Passed tests stay in the log; failures with their output and the summary are shown.
run_ctest || status=$?
if [ "$status" -ne 0 ]; then
    echo "テストに失敗がありました。ログ全体: $log_file / Some tests failed; the whole log is $log_file" >&2
    exit "$status"
fi
echo "すべてのテストに合格しました。/ All tests passed."
