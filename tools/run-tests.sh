#!/usr/bin/env bash
# Builds everything and runs every test: the plain build, then the engine and
# state tests under AddressSanitizer + UndefinedBehaviorSanitizer, then the
# concurrency tests under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/tools/install-deps.sh"

jobs="$(nproc)"

configure_and_build() {
    local dir="$1"; shift
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja "$@" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
    cmake --build "$dir" -j "$jobs"
}

configure_and_build build
(cd build && ctest --output-on-failure -j "$jobs" --timeout 900)

configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DVESMAR_SANITIZE=address;undefined"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" --timeout 900 -L asan)

configure_and_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESMAR_SANITIZE=thread
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --output-on-failure -j "$jobs" --timeout 900 -L tsan)
