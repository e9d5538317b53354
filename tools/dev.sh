#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds Raterix, then starts it or runs its tests.
#   tools/dev.sh run            build and start the program
#   tools/dev.sh test           what CI runs: format check, warnings as errors, clang-tidy, every
#                               test suite, the benchmarks built, then the sanitizer and fuzzing
#                               runs, then the Debian package checks (tools/package-check.sh)
#   tools/dev.sh check          build and run the unit and window tests; installs nothing, no
#                               sanitizer or fuzz runs (the edit-test loop)
#   tools/dev.sh package        build raterix_<version>_amd64.deb into $BUILD_DIR/packages
#   tools/dev.sh golden         rewrite the expected outputs in tests/fixtures/golden/ from
#                               raterix-cli
#   tools/dev.sh tidy           clang-tidy over our sources (.clang-tidy), after a build
#   tools/dev.sh format         clang-format every source file in place
#   tools/dev.sh format-check   fail on any source file clang-format would change
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    cmake g++ make ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core qt6-svg-dev
    libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev
    libeigen3-dev libnlopt-dev libnlopt-cxx-dev libzip-dev libxml2-dev
    xvfb xauth xdotool xclip poppler-utils libxml2-utils
    clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
    locales
    # the Debian package and its checks
    dpkg-dev fakeroot file lintian desktop-file-utils appstream help2man librsvg2-bin
)
# The locales the tests switch to; raterix-cli takes its separators from the C library.
LOCALES=(en_US.UTF-8 de_DE.UTF-8)
BUILD_DIR=${RATERIX_BUILD_DIR:-build}
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}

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

# "de_DE.UTF-8" is listed by `locale -a` as "de_DE.utf8".
has_locale() {
    local name=${1%.UTF-8}.utf8
    locale -a 2>/dev/null | grep -qx "$name"
}

generate_locales() {
    local missing=() l
    for l in "${LOCALES[@]}"; do
        has_locale "$l" || missing+=("$l")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Generating locales: ${missing[*]}"
    for l in "${missing[@]}"; do
        if grep -q "^# *$l UTF-8" /etc/locale.gen; then
            as_root sed -i "s/^# *$l UTF-8/$l UTF-8/" /etc/locale.gen
        elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
            echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        fi
    done
    as_root locale-gen
}

source_files() {
    git ls-files -- '*.cpp' '*.h'
}

format_check() {
    local unformatted=() f
    while IFS= read -r f; do
        "$CLANG_FORMAT" --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
    done < <(source_files)
    if [ ${#unformatted[@]} -gt 0 ]; then
        echo "Not formatted (run tools/dev.sh format):" >&2
        printf '  %s\n' "${unformatted[@]}" >&2
        return 1
    fi
    echo "clang-format: all $(source_files | wc -l) files formatted"
}

# Our sources, not the tests, with the checks .clang-tidy chooses; any finding fails. Needs the
# build's compile commands and generated headers.
tidy() {
    local files
    mapfile -t files < <(git ls-files -- 'engine/*.cpp' 'io/*.cpp' 'cli/*.cpp' 'ui/*.cpp' 'common/*.cpp')
    run-clang-tidy-14 -p "$BUILD_DIR" -j "$(nproc)" -quiet "${files[@]}" >"$BUILD_DIR/clang-tidy.log" 2>&1 || {
        grep -E "(warning|error):" "$BUILD_DIR/clang-tidy.log" | sort -u >&2
        echo "clang-tidy found the above (whole output: $BUILD_DIR/clang-tidy.log)" >&2
        return 1
    }
    echo "clang-tidy: ${#files[@]} files, no findings"
}

# The dev preset: tests and benchmarks built, warnings are errors.
build() {
    cmake --preset dev -B "$BUILD_DIR" "$@"
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

run_tests() {
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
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
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
    exec "$BUILD_DIR/ui/raterix"
    ;;
test)
    install_missing
    generate_locales
    format_check
    build
    tidy
    run_tests
    tools/robustness.sh
    deb=$(package)
    tools/package-check.sh "$BUILD_DIR" "$deb"
    ;;
package)
    install_missing
    build
    package
    ;;
check)
    generate_locales
    build
    run_tests
    ;;
golden)
    cmake -S . -B "$BUILD_DIR" -G Ninja
    cmake --build "$BUILD_DIR" --target raterix-cli
    tools/golden.sh "$BUILD_DIR/cli/raterix-cli"
    git status --short -- tests/fixtures/golden
    ;;
format)
    source_files | xargs "$CLANG_FORMAT" -i
    ;;
format-check)
    format_check
    ;;
tidy)
    tidy
    ;;
*)
    echo "usage: tools/dev.sh run|test|check|package|golden|tidy|format|format-check" >&2
    exit 2
    ;;
esac
