#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its committed corpus.
# A crash fails the run and leaves its input in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
artifacts="$PWD/build/fuzz/artifacts"
mkdir -p "$artifacts"
status=0
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    bin="build/fuzz/bin/fuzz_$name"
    [ -x "$bin" ] || continue
    work=$(mktemp -d)
    log="$work/fuzz.log"
    echo "fuzzing $name for ${seconds}s"
    if "$bin" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" "$work" "$corpus" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^Done' "$log" || tail -n 3 "$log"
    else
        echo "fuzz_$name failed:"; tail -n 60 "$log"; status=1
    fi
    rm -rf "$work"
done
exit $status
