#!/usr/bin/env bash
# Installs what is needed, builds under AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
export QT_QPA_PLATFORM=offscreen

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"

# A skipped test is coverage lost on this machine: the closing lines name every one, whatever the outcome.
ctest_log="$(mktemp)"
list_skipped() {
    local skipped
    skipped="$(grep -E '\(Skipped\)$' "$ctest_log" | sed -E 's/^[[:space:]]*[0-9]+ - /  /' || true)"
    if [ -n "$skipped" ]; then
        echo "Skipped tests (ctest --test-dir build/asan -V -R NAME shows why):"
        echo "$skipped"
    fi
    rm -f "$ctest_log"
}
trap list_skipped EXIT
ctest --preset asan -j "${TEST_JOBS:-4}" "$@" | tee "$ctest_log"

# Fuzz the reply and device-ID parsers for a bounded time with clang's libFuzzer.
if [ -z "${SKIP_FUZZ:-}" ]; then
    ./scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
fi
