#!/usr/bin/env bash
# Installs the program into a temporary prefix and asks the desktop, through xdg-mime, what it
# makes of data files: "Hourvane Data" (known by its header) and a ".hvndb" file (known by its
# name) must be application/x-hourvane-data, opened by hourvane.desktop.
# Usage: desktop_integration.sh <build folder>
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/hourvane share/hourvane/HVNIconPic.png share/applications/hourvane.desktop \
    share/mime/packages/hourvane.xml share/icons/hicolor/128x128/apps/hourvane.png; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
grep -qx 'Exec=hourvane %F' "$prefix/share/applications/hourvane.desktop" ||
    fail "the launcher does not pass the files"
grep -qx 'MimeType=application/x-hourvane-data;' "$prefix/share/applications/hourvane.desktop" ||
    fail "the launcher does not name the data type"

command -v gio >/dev/null || fail "gio (package libglib2.0-bin) is needed to ask for file types"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1

files=$work/files
mkdir -p "$files"
# A data file as the program writes it: the length word 264, then the header type "Hrvn".
{
    printf '\000\000\001\010Hrvn\000\000\000\202'
    head -c 252 /dev/zero
} >"$files/Hourvane Data"
printf 'any bytes at all\n' >"$files/Work.hvndb"
printf 'plain text\n' >"$files/Other Data"

# A desktop that resolves types with the shared MIME database; nothing of the user's own.
query() {
    env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
        XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_CURRENT_DESKTOP=GNOME \
        xdg-mime query "$@"
}

for name in "Hourvane Data" "Work.hvndb"; do
    type=$(query filetype "$files/$name")
    [ "$type" = "application/x-hourvane-data" ] || fail "\"$name\" is \"$type\""
done
type=$(query filetype "$files/Other Data")
[ "$type" != "application/x-hourvane-data" ] || fail "a text file is taken for a data file"
handler=$(query default application/x-hourvane-data)
[ "$handler" = "hourvane.desktop" ] || fail "data files open with \"$handler\""
echo "desktop integration: ok"
