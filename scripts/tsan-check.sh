#!/usr/bin/env bash
# Builds the page framework, value table and worker tests under ThreadSanitizer and runs each test program
# once with tests/tsan.supp. Fails when a test fails or ThreadSanitizer reports anything; each program's
# reports are left in <build dir>/tsan-logs/.
#
#   scripts/tsan-check.sh              page framework, value tables and worker
#   scripts/tsan-check.sh page_exchange_test worker_timing_test    only these programs
#
# TSAN_BUILD_DIR moves the build tree (default build/tsan, the tsan preset's); JOBS sets the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
build_dir="${TSAN_BUILD_DIR:-$source_dir/build/tsan}"

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    programs=(page_framework_test page_exchange_test values_test
        worker_rules_test worker_progress_dialog_test worker_job_test worker_dialogs_test
        worker_timing_test worker_password_cancel_test worker_wsd_target_test)
fi

# The same settings as the tsan preset, in whatever folder was asked for.
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVO_TSAN=ON -DTAVO_SANITIZE=OFF \
    -DTAVO_BUILD_BENCH=OFF >/dev/null
# The simulated printer and the SNMP library are started or loaded by the tests, not linked into them.
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target "${programs[@]}" printersim QVSNMP

logs="$build_dir/tsan-logs"
rm -rf "$logs"
mkdir -p "$logs"
# exitcode=0: a report is counted from the log below, so a test's own failure stays distinguishable.
export TSAN_OPTIONS="suppressions=$source_dir/tests/tsan.supp:halt_on_error=0:exitcode=0:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
export TAVO_BIN_DIR="$build_dir/bin"
export TAVO_SOURCE_DIR="$source_dir"

status=0
for program in "${programs[@]}"; do
    log="$logs/$program.log"
    start=$SECONDS
    if "$build_dir/bin/$program" >"$log" 2>&1; then
        outcome="passed"
    else
        outcome="FAILED"
        status=1
    fi
    reports=$(grep -c '^WARNING: ThreadSanitizer' "$log" || true)
    [ "$reports" -eq 0 ] || status=1
    printf '%-30s %-6s %3d ThreadSanitizer reports  %4ds\n' "$program" "$outcome" "$reports" $((SECONDS - start))
done
[ $status -eq 0 ] || echo "See $logs/ for the failures and reports."
exit $status
