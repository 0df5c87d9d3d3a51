#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every test through ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-packages.sh"
"$here/build.sh" -DPORONAMI_WERROR=ON
cd "$here/../build"
ctest --output-on-failure -j "$(nproc)"
