#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds Raterix, then starts it or runs every test.
#   tools/dev.sh run    build and start the program
#   tools/dev.sh test   build and run every test suite, then the sanitizer and fuzzing runs,
#                       then the Debian package checks (tools/package-check.sh)
#   tools/dev.sh package  build raterix_<version>_amd64.deb into $BUILD_DIR/packages
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    cmake g++ make ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev
    libeigen3-dev libnlopt-dev libnlopt-cxx-dev
    libzip-dev libexpat1-dev
    xvfb xauth xdotool xclip
    clang-14 libclang-rt-14-dev
    # the Debian package and its checks
    dpkg-dev fakeroot file lintian desktop-file-utils appstream help2man librsvg2-bin
)
BUILD_DIR=${RATERIX_BUILD_DIR:-build}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

# Prints the path of the package it built.
package() {
    rm -f "$BUILD_DIR"/packages/raterix_*.deb
    (cd "$BUILD_DIR" && cpack -G DEB -B "$PWD/packages" >&2)
    ls "$BUILD_DIR"/packages/raterix_*_amd64.deb
}

case "${1:-}" in
run)
    install_missing
    build
    exec "$BUILD_DIR/ui/raterix"
    ;;
test)
    install_missing
    build
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
    tools/robustness.sh
    deb=$(package)
    tools/package-check.sh "$BUILD_DIR" "$deb"
    ;;
package)
    install_missing
    build
    package
    ;;
*)
    echo "usage: tools/dev.sh run|test|package" >&2
    exit 2
    ;;
esac
