#!/usr/bin/env bash
# Checks the Debian package as a user's system would see it: desktop entry, AppStream data,
# lintian, and an install with apt whose programs run before the package is removed again.
#   tools/package-check.sh BUILD_DIR PACKAGE.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=$1
DEB=$(realpath "$2")

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

step_started=0
step() {
    step_started=${EPOCHREALTIME/./}
    echo "== package check: $*"
}
step_done() {
    local tenths=$(((${EPOCHREALTIME/./} - step_started) / 100000))
    echo "   ($((tenths / 10)).$((tenths % 10)) s)"
}

step "desktop-file-validate"
desktop-file-validate dist/raterix.desktop
step_done

step "appstreamcli validate"
appstreamcli validate --no-net --explain "$BUILD_DIR"/dist/*.metainfo.xml
step_done

step "contents of $(basename "$DEB")"
contents=$(dpkg-deb --contents "$DEB" | awk '{print $6}')
expected=(
    ./usr/bin/raterix ./usr/bin/raterix-cli
    ./usr/share/applications/raterix.desktop
    ./usr/share/icons/hicolor/scalable/apps/raterix.svg
    ./usr/share/man/man1/raterix.1.gz ./usr/share/man/man1/raterix-cli.1.gz
    ./usr/share/doc/raterix/copyright ./usr/share/doc/raterix/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/raterix.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || { echo "missing from the package: $path" >&2; exit 1; }
done
grep -qE '^\./usr/share/metainfo/.+\.metainfo\.xml$' <<<"$contents" ||
    { echo "missing from the package: the AppStream metainfo" >&2; exit 1; }
step_done

step "lintian"
lintian --fail-on error --tag-display-limit 0 "$DEB"
step_done

step "install with apt, run, remove"
version=$(dpkg-deb --field "$DEB" Version)
was_installed=no
dpkg-query -W -f='${Status}' raterix 2>/dev/null | grep -q "ok installed" && was_installed=yes
remove_package() {
    # A raterix the machine had before stays replaced by this build; anything else goes.
    if [ "$was_installed" = no ]; then
        apt_get purge -y raterix >/dev/null
    fi
}
trap remove_package EXIT
apt_get install -y --no-install-recommends "$DEB"

cli_version=$(/usr/bin/raterix-cli --version)
[ "$cli_version" = "raterix-cli $version" ] ||
    { echo "installed raterix-cli --version: '$cli_version', expected $version" >&2; exit 1; }
installed_report=$(/usr/bin/raterix-cli samples/wines.txt)
built_report=$("$BUILD_DIR"/cli/raterix-cli samples/wines.txt)
[ "$installed_report" = "$built_report" ] && grep -q ICC <<<"$installed_report" ||
    { echo "the installed raterix-cli computed samples/wines.txt differently" >&2; exit 1; }
# A table with gaps takes the REML fit, whose library the program opens only then.
gaps=$'3\t3\t1\t1\n6\t\t6\t6\n4\t1\t3\t2\n7\t9\t\t8\n6\t6\t6\t9\n'
installed_reml=$(/usr/bin/raterix-cli - <<<"$gaps")
built_reml=$("$BUILD_DIR"/cli/raterix-cli - <<<"$gaps")
[ "$installed_reml" = "$built_reml" ] && grep -q REML <<<"$installed_reml" ||
    { echo "the installed raterix-cli computed a table with gaps differently" >&2; exit 1; }
# A workbook takes libzip and libxml2, which the program also opens only then.
installed_workbook=$(/usr/bin/raterix-cli tests/fixtures/files/wines.xlsx)
[ "$installed_workbook" = "$built_report" ] ||
    { echo "the installed raterix-cli read tests/fixtures/files/wines.xlsx differently" >&2; exit 1; }
window_version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen /usr/bin/raterix --version)
[ "$window_version" = "Raterix $version" ] ||
    { echo "installed raterix --version: '$window_version', expected $version" >&2; exit 1; }
trap - EXIT
remove_package
if [ "$was_installed" = no ] && dpkg-query -W -f='${Status}' raterix 2>/dev/null | grep -q "ok installed"; then
    echo "raterix is still installed after the purge" >&2
    exit 1
fi
step_done
echo "== package check passed: $(basename "$DEB")"
