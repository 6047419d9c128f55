#!/usr/bin/env bash
# Builds the plug-in and our command-line VST 2.4 host, then renders a demo:
# a few seconds of generated tones run through the plug-in as a host would.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/tools/install-deps.sh"
mkdir -p build
cmake -S . -B build -G Ninja > build/configure.log 2>&1 || { cat build/configure.log; exit 1; }
cmake --build build -j "$(nproc)" --target Vesmar_VST --target vesmar-host

library="$root/build/plugin/Vesmar_artefacts/Release/VST/libVesmar.so"
host="$root/build/tools/vesmar-host"
demo="$root/build/vesmar-demo.wav"

"$host" info "$library" | sed -n '2,16p'
# Tones for six seconds and two of silence after them, mostly wet, with the
# pad's point drifting on its own.
"$host" render "$library" --out "$demo" --signal notes --seconds 6 --tail 2 \
    --rate 48000 --block 512 --set 9=0.8 --set 3=1 --set 4=0.6 --set 6=0.5

echo
echo "Built the plug-in: $library"
echo "Rendered a demo:   $demo"
echo "Try it on your own audio: $host render $library --in IN.wav --out OUT.wav"
