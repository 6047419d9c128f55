#!/usr/bin/env bash
# Checks that no source file of the product includes from a layer above its
# own. The layers, from the bottom up:
#
#   engine/, platform/    the sound engine; the file system and the environment
#   processor/            the processor, its state and its crash log
#   toolkit/              the hlvn interface toolkit
#   editor/               the editor window
#   plugin/               the plug-in's assembly and the guard before the wrapper
#
# engine/ and platform/ stand side by side and include nothing of each other.
# One tie is kept on purpose: processor/midi/MidiLearnHandler binds the
# toolkit's MIDI-learn target. Prints every include that reaches up; exit
# status 1 when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

declare -A may_include=(
    [engine]="engine"
    [platform]="platform"
    [processor]="engine platform processor"
    [toolkit]="engine platform processor toolkit"
    [editor]="engine platform processor toolkit editor"
    [plugin]="engine platform processor toolkit editor plugin"
)

allowed_ties=(
    "processor/midi/MidiLearnHandler.cpp toolkit/knob/MIDITarget.h"
)

failures=0

while IFS= read -r file; do
    layer="${file%%/*}"

    while IFS= read -r included; do
        included_layer="${included%%/*}"

        # Only the product's own folders are layers: the framework, the
        # interface declarations and the compiled-in resources are not.
        [[ -n "${may_include[$included_layer]+set}" && "$included" == */* ]] || continue
        [[ " ${may_include[$layer]} " == *" $included_layer "* ]] && continue
        for tie in "${allowed_ties[@]}"; do
            [[ "$tie" == "$file $included" ]] && continue 2
        done

        echo "$file includes $included: $layer/ may include only from ${may_include[$layer]// /, }"
        failures=$((failures + 1))
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find engine platform processor toolkit editor plugin -path plugin/vst2 -prune \
             -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)

if (( failures > 0 )); then
    exit 1
fi

echo "No include reaches up a layer."
