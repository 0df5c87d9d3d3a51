#!/usr/bin/env bash
# Installs what is needed, builds and starts the program. Without a display the program
# starts on a virtual display (Xvfb).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-packages.sh"
"$here/build.sh"
program="$here/../build/poronami"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "画面（ディスプレイ）が見つからないため、仮想ディスプレイ (Xvfb) で起動します。"
    echo "No display found: starting the program on a virtual display (Xvfb)."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
fi
exec "$program"
