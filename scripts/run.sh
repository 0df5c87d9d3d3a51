#!/usr/bin/env bash
# Installs what is needed, builds the program (not the tests) and starts it. Without a
# display the program starts on a virtual display (Xvfb). JOBS=N sets the compile jobs.
set -euo pipefail
source "$(dirname "$0")/common.sh"
start_log run 3
step "パッケージを入れています" "Installing packages"
install_packages
step "ビルドしています" "Building the program"
configure_logged "$poronami_top/build"
# The program target brings what it needs at run time (help collection, drag icons).
build_logged "$poronami_top/build" --target poronami
step "ぽろなみ君を起動します" "Starting the program"
program="$poronami_top/build/poronami"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "画面（ディスプレイ）が見つからないため、仮想ディスプレイ (Xvfb) の上で起動します。"
    echo "この画面は見えません。終わるときは Ctrl+C を押してください。"
    echo "No display found: the program runs on an invisible virtual display (Xvfb); press Ctrl+C to stop it."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
fi
exec "$program"
