#!/bin/sh
# Pastes a block of scores into a running raterix through the X clipboard and its paste shortcut,
# copies the results back with their shortcut and compares them with raterix-cli's view of the
# same scores. Starts its own X server, so it runs where there is no display.
#   ClipboardEndToEndTest.sh <raterix> <raterix-cli>
set -eu

if [ "${RATERIX_E2E_INSIDE:-}" != 1 ]; then
    # -noreset: the server must not restart between the two programs this script starts in turn.
    RATERIX_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh "$0" "$@"
fi

raterix=$1
cli=$2
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A settings store of its own that has the first-start dialog behind it.
mkdir -p "$work/config/Quenvar" "$work/runtime"
chmod 700 "$work/runtime"
printf '[%%General]\nLang=0\nshowFirstTime=0\n' >"$work/config/Quenvar/Raterix.conf"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8

# One score missing, one decimal, one number written with a needless zero.
printf '1\t2\t3\r\n2\t4.5\t4\r\n3\t5\t7.0\r\n4\t4\t6\r\n\t6\t7\r\n' >"$work/scores.txt"
{
    "$cli" --format data "$work/scores.txt"
    printf '\r\n'
    "$cli" "$work/scores.txt" | awk 'NR > 1 { printf "\r\n" } { printf "%s", $0 }'
} >"$work/expected.txt"

start_raterix() {
    "$raterix" &
    pid=$!
}

# Bounded polling: each step returns as soon as the program is ready.
poll() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -ge 150 ]; then
            echo "timed out waiting for: $*" >&2
            return 1
        fi
        sleep 0.1
    done
}
window_shown() {
    wid=$(xdotool search --onlyvisible --name 'Raterix' 2>/dev/null | head -n 1)
    [ -n "$wid" ]
}
clipboard_replaced() {
    xclip -selection clipboard -o -t UTF8_STRING >"$work/actual.txt" 2>/dev/null &&
        ! cmp -s "$work/actual.txt" "$work/sent.txt"
}
# The window ignores a command given while it computes, so Copy results is pressed until the
# clipboard changes: that both waits for the window to be idle and copies.
copy_results() {
    tries=0
    until xdotool key --clearmodifiers ctrl+shift+c && sleep 0.2 && clipboard_replaced; do
        tries=$((tries + 1))
        if [ "$tries" -ge 150 ]; then
            echo "timed out waiting for Copy results" >&2
            return 1
        fi
    done
}
put_on_clipboard() {
    cp "$1" "$work/sent.txt"
    xclip -selection clipboard -i "$work/sent.txt"
}
# Runs each command (one key, or a menu's keys in one argument) once the window is idle, with
# the file on the clipboard, then copies the results.
keys_then_copy_results() {
    file=$1
    shift
    xdotool windowfocus --sync "$wid"
    printf 'waiting\r\n' >"$work/probe.txt"
    for keys in "$@"; do
        put_on_clipboard "$work/probe.txt"
        copy_results
        put_on_clipboard "$file"
        # shellcheck disable=SC2086 # a menu's keys are separate words
        xdotool key --clearmodifiers $keys
    done
    copy_results
}
expect_clipboard() {
    if ! cmp -s "$work/actual.txt" "$1"; then
        echo "$2: clipboard after copy results differs:" >&2
        diff "$1" "$work/actual.txt" | cat -A >&2 || true
        exit 1
    fi
    echo "$2: matches ($(wc -c <"$work/actual.txt") bytes)"
}
# The data and the report of raterix-cli, joined as Copy results joins them.
cli_results() {
    "$cli" --format data "$@"
    printf '\r\n'
    "$cli" "$@" | awk 'NR > 1 { printf "\r\n" } { printf "%s", $0 }'
}

start_raterix
poll window_shown
keys_then_copy_results "$work/scores.txt" ctrl+v
expect_clipboard "$work/expected.txt" "paste"
cp "$work/actual.txt" "$work/first.txt"

# Ctrl+V in the grid now pastes at the selected cell; the Data menu's paste, reached by its
# mnemonics, replaces the table.
# A header row names the raters and takes no part in the ICC.
{
    printf 'Anna\tBen\tCleo\r\n'
    cat "$work/scores.txt"
} >"$work/header.txt"
keys_then_copy_results "$work/header.txt" "alt+d p"
expect_clipboard "$work/expected.txt" "header row"

# Undo goes back to the table before, byte for byte: here the header paste is undone after a
# third table replaced it.
printf '9\t8\r\n7\t1\r\n3\t3\r\n' >"$work/third.txt"
keys_then_copy_results "$work/third.txt" "alt+d p" ctrl+z
expect_clipboard "$work/expected.txt" "undo"
keys_then_copy_results "$work/third.txt" ctrl+z
expect_clipboard "$work/first.txt" "second undo"

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# Dot decimals pasted where the locale writes a comma are read, not emptied.
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
cp "$work/scores.txt" "$work/dots.txt"
sed 's/4\.5/4,5/; s/7\.0/7,0/' "$work/scores.txt" >"$work/commas.txt"
cli_results "$work/commas.txt" >"$work/expected-de.txt"
start_raterix
poll window_shown
keys_then_copy_results "$work/dots.txt" ctrl+v
expect_clipboard "$work/expected-de.txt" "dot decimals in a German locale"
