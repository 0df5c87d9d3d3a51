#!/usr/bin/env bash
# Installs what is needed, then configures and builds everything into build/ (extra arguments
# go to cmake's configure step). JOBS=N sets the number of compile jobs (default: all cores).
set -euo pipefail
source "$(dirname "$0")/common.sh"
start_log build 2
step "パッケージを入れています" "Installing packages"
install_packages
step "ビルドしています" "Building"
configure_logged "$poronami_top/build" "$@"
build_logged "$poronami_top/build"
echo "できました: $poronami_top/build/poronami / Built."
