#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    bin="build/fuzz/bin/fuzz_$name"
    [ -x "$bin" ] || continue
    work=$(mktemp -d)
    echo "fuzzing $name for ${seconds}s"
    "$bin" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$work" "$corpus" 2>&1 | tail -n 3
    rm -rf "$work"
done
