#!/usr/bin/env bash
# Plays a new user at the editor in our host under Xvfb (see UserSession.txt)
# and checks what the session left: three preset files in the presets folder
# of a fresh HOME, and the first listed preset current in the saved state.
# usage: user-session.sh HOST_TOOL PLUGIN_LIBRARY SCRIPT OUTPUT_FOLDER
set -euo pipefail
host="$1"; library="$2"; script="$3"; output="$4"

if ! command -v xvfb-run > /dev/null; then
    echo "no X display: xvfb-run is missing"
    exit 0
fi

rm -rf "$output"
mkdir -p "$output/home"
cd "$output"

# The framework asks for window-manager properties that Xvfb alone lacks;
# our host reports and ignores those X errors, and so does this script.
status=0
HOME="$output/home" xvfb-run -a -s "-screen 0 1024x768x24" \
    "$host" play "$library" --script "$script" --save-chunk "$output/after.chunk" 2> "$output/stderr.txt" || status=$?
grep -v 'X error (ignored)' "$output/stderr.txt" >&2 || true
[[ $status -eq 0 ]] || { echo "the session failed ($status)"; exit 1; }

presets="$output/home/.config/Halvane_Vorlen/Presets/Vesmar"

for name in Bass Keys Warm; do
    file="$presets/$name.vpst"
    [[ -f "$file" ]] || { echo "missing preset $file"; exit 1; }
    head -c 39 "$file" | grep -q '^<?xml version="1.0" encoding="UTF-8"?>' || { echo "$file is no preset"; exit 1; }
done

# The list shows the folder in the order the file system gives it.
first="$(ls -f "$presets" | grep '\.vpst$' | head -n 1)"
expected="preset_name=\"${first%.vpst}\""
grep -a -q "$expected" "$output/after.chunk" || { echo "expected $expected in the saved state"; exit 1; }

for picture in 00-open 01-save-dialog 03b-not-saved 07-preset-list 08-picked-first 09-main-menu; do
    [[ -s "$output/$picture.png" ]] || { echo "missing screenshot $picture.png"; exit 1; }
done

echo "user session passed; screenshots in $output"
