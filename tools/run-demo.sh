#!/usr/bin/env bash
# Builds the plug-in and runs it on audio through our own VST 2.4 host.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/tools/install-deps.sh"
cmake -S . -B build -G Ninja > build.configure.log 2>&1 || { cat build.configure.log; exit 1; }
cmake --build build -j "$(nproc)" --target Vesmar_VST
library="$root/build/plugin/Vesmar_artefacts/Release/VST/libVesmar.so"
echo "Built the plug-in: $library"
