#!/usr/bin/env bash
# Installs what is needed, builds the program with Debian's hardening flags (dpkg-buildflags)
# into build-deb/ and makes the Debian package build-deb/poronami_<version>_<arch>.deb.
# JOBS=N sets the number of compile jobs (default: all cores).
set -euo pipefail
source "$(dirname "$0")/common.sh"
top=$poronami_top
start_log package 3
step "パッケージを入れています" "Installing packages"
install_packages
step "パッケージ用にビルドしています" "Building with Debian's hardening flags"
cd "$top"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS: they go in front of the compiler flags, as Debian's own builds do.
configure_logged "$top/build-deb" -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
    "-DCMAKE_STRIP=$top/packaging/strip.sh" -DPORONAMI_BUILD_TESTS=OFF -DPORONAMI_BUILD_BENCH=OFF
build_logged "$top/build-deb"
step "Debian パッケージを作っています" "Making the Debian package"
rm -f "$top"/build-deb/poronami_*.deb
(cd "$top/build-deb" && logged cpack -G DEB)
deb=$(ls "$top"/build-deb/poronami_*.deb)
echo "できました / made: $deb"
