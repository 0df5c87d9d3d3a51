#!/usr/bin/env bash
# Installs the Debian packages in debian-packages.txt that are not installed yet (as root, or
# with sudo; without sudo it says how to do it with su).
set -euo pipefail
source "$(dirname "$0")/common.sh"
start_log install-packages 1
step "パッケージを入れています" "Installing packages"
install_packages
