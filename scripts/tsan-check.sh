#!/usr/bin/env bash
# Builds the thread-checked tests under ThreadSanitizer and runs each test program once with tests/tsan.supp.
# Fails when a test fails or ThreadSanitizer reports anything; each program's reports are left in
# <build dir>/tsan-logs/.
#
#   scripts/tsan-check.sh              both lists below
#   scripts/tsan-check.sh --toolbox    the Tool Box's page framework, value tables and worker
#   scripts/tsan-check.sh --status     the status window, its status manager and their links
#   scripts/tsan-check.sh page_exchange_test worker_timing_test    only these programs
#
# TSAN_BUILD_DIR moves the build tree (default build/tsan, the tsan preset's); JOBS sets the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
build_dir="${TSAN_BUILD_DIR:-$source_dir/build/tsan}"

toolbox_programs=(page_framework_test page_exchange_test values_test
    worker_rules_test worker_progress_dialog_test worker_job_test worker_dialogs_test
    worker_timing_test worker_password_cancel_test worker_wsd_target_test)
# Not statuswindow_qvsrm_cups_tests: it starts cupsd and lp through QProcess while a poll thread runs, and
# ThreadSanitizer loses its lock state over that fork (docs/status-window.md).
status_programs=(statuswindow_status_tests statuswindow_qvsrm_unit_tests statuswindow_qvsrm_tests
    statuswindow_window_tests statuswindow_host_tests statuswindow_pane_width_tests
    links_tests links_dialog_tests interpret_tests interpret_export_tests interpret_window_tests)
# Started or loaded by the tests, not linked into them: the simulated printer, the SNMP library, the status
# manager and the status window's library.
toolbox_helpers=(printersim QVSNMP)
status_helpers=(printersim QVSNMP QVSRM WKP8RSZ)

case "${1:-}" in
"") programs=("${toolbox_programs[@]}" "${status_programs[@]}") helpers=("${status_helpers[@]}") ;;
--toolbox) programs=("${toolbox_programs[@]}") helpers=("${toolbox_helpers[@]}") ;;
--status) programs=("${status_programs[@]}") helpers=("${status_helpers[@]}") ;;
*) programs=("$@") helpers=("${status_helpers[@]}") ;;
esac

# The same settings as the tsan preset, in whatever folder was asked for.
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVO_TSAN=ON -DTAVO_SANITIZE=OFF \
    -DTAVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target "${programs[@]}" "${helpers[@]}"

logs="$build_dir/tsan-logs"
rm -rf "$logs"
mkdir -p "$logs"
# exitcode=0: a report is counted from the log below, so a test's own failure stays distinguishable.
export TSAN_OPTIONS="suppressions=$source_dir/tests/tsan.supp:halt_on_error=0:exitcode=0:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
export TAVO_BIN_DIR="$build_dir/bin"
export TAVO_SOURCE_DIR="$source_dir"
export TAVO_STUB_DIR="$build_dir/bin/stubs"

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
    # Reports, and the sanitizer's own stops (a fork it cannot follow, a failed check), which exitcode=0
    # would otherwise pass as a clean run.
    reports=$(grep -E '^WARNING: ThreadSanitizer|^==[0-9]+==ThreadSanitizer' "$log" |
        grep -cv 'ThreadSanitizer: reported [0-9]* warnings' || true)
    [ "$reports" -eq 0 ] || status=1
    printf '%-30s %-6s %3d ThreadSanitizer reports  %4ds\n' "$program" "$outcome" "$reports" $((SECONDS - start))
done
[ $status -eq 0 ] || echo "See $logs/ for the failures and reports."
exit $status
