#!/usr/bin/env bash
# Builds the Debian packages (release build, preset "package"), checks them with lintian, installs them with apt,
# checks the installed desktop entries, AppStream data, manual pages and registry defaults, runs the installed
# Tool Box, toolbox-cli and status host under Xvfb against the installed simulated printer (and once without any
# printer), installs the package over itself keeping a changed setting, then purges it and checks that nothing
# is left. Needs root or sudo. Results and timings go to build/package/check/ (summary.txt, screenshots).
#
#   scripts/package-check.sh [--no-build]     # --no-build: use the packages already built
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
build=build/package
out=$build/check
package=tavo-p7315ex
fail() { echo "package-check: $*" >&2; exit 1; }
note() { echo "$*" | tee -a "$out/summary.txt"; }

./scripts/install-deps.sh
mkdir -p "$build"
rm -rf "$out"
mkdir -p "$out"
: >"$out/summary.txt"

if [ "${1:-}" != "--no-build" ]; then
    start=$(date +%s)
    cmake --preset package >/dev/null
    cmake --build --preset package -j "$(nproc)"
    note "build and packaging: $(($(date +%s) - start)) s"
fi
check_start=$(date +%s)
main_deb=$(ls "$build"/${package}_*.deb | head -1)
sim_deb=$(ls "$build"/${package}-simulator_*.deb | head -1)
[ -f "$main_deb" ] && [ -f "$sim_deb" ] || fail "no packages in $build"
note "packages: $(basename "$main_deb") $(stat -c %s "$main_deb") bytes, $(basename "$sim_deb") $(stat -c %s "$sim_deb") bytes"
note "$(dpkg-deb -f "$main_deb" Depends | sed 's/^/Depends: /')"
note "simulator $(dpkg-deb -f "$sim_deb" Depends | sed 's/^/Depends: /')"
note "installed size: $(dpkg-deb -f "$main_deb" Installed-Size) KiB"

# lintian: errors fail the check; warnings and notes are listed.
lintian --info --display-info "$main_deb" "$sim_deb" >"$out/lintian.txt" 2>&1 || true
note "lintian: $(grep -c '^E:' "$out/lintian.txt" || true) errors, $(grep -c '^W:' "$out/lintian.txt" || true) warnings, $(grep -c '^I:' "$out/lintian.txt" || true) notes"
grep -E '^(E|W):' "$out/lintian.txt" | sed 's/^/  /' | tee -a "$out/summary.txt" || true
grep -q '^E:' "$out/lintian.txt" && fail "lintian reports errors (see $out/lintian.txt)"

# A queue on the simulated printer for the smoke runs, removed at the end.
smoke=$(mktemp -d -t tavo-package-check.XXXXXX)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$smoke"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq "./$main_deb" "./$sim_deb" >"$out/apt-install.txt" 2>&1 ||
    { cat "$out/apt-install.txt"; fail "apt-get install failed"; }
note "installed with apt-get: $(dpkg-query -W -f='${Package} ${Version} ${Status}\n' $package ${package}-simulator | tr '\n' ';')"

# What the package put in place.
for path in /usr/bin/WKB8RSZ /usr/bin/toolbox-cli /usr/bin/statushost /usr/bin/printersim \
    /usr/lib/$package/libQVSNMP.so /usr/lib/$package/libWKP8RSZ.so /usr/lib/$package/libQVSRM.so \
    /usr/lib/$package/Help/WKB8RSE.html /usr/lib/$package/Help/WKB8RSG/chart-print.html \
    /usr/lib/$package/CHARTFILE/pitch_A4.prn /usr/lib/$package/CHARTFILE/MQ_LT.PRN \
    /usr/share/$package/status-help/WKP8RSZ.INI /etc/tavo/HKLM.ini; do
    [ -e "$path" ] || fail "$path is missing"
done
desktop-file-validate /usr/share/applications/com.tavo.*.desktop /etc/xdg/autostart/com.tavo.*.desktop ||
    fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/com.tavo.*.metainfo.xml >"$out/appstream.txt" 2>&1 ||
    { cat "$out/appstream.txt"; fail "appstreamcli validate"; }
for page in WKB8RSZ toolbox-cli statushost printersim; do
    man -w "$page" >/dev/null || fail "no manual page for $page"
done
note "desktop-file-validate, appstreamcli validate, manual pages: clean"

# Smoke runs of the installed programs, as an ordinary user would start them (the installed machine hive).
address=127.0.0.1
pjl_port=19400
snmp_port=19401
control_port=19402
mkdir -p "$smoke/usb" "$smoke/instances"
/usr/bin/printersim --address $address --pjl-port $pjl_port --snmp-port $snmp_port --usb-dir "$smoke/usb" \
    --control-port $control_port >"$smoke/printersim.out" 2>"$smoke/printersim.err" &
sim=$!
pids+=($sim)
for _ in $(seq 100); do grep -q '^ready$' "$smoke/printersim.out" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready$' "$smoke/printersim.out" || fail "the installed printersim did not start"
queue="Tavo P7315ex Color Laser PCL6"
cat >"$smoke/spooler.json" <<JSON
{
  "printers": [{"name": "$queue", "port": "IP_$address", "attributes": 2048}],
  "ports": [{"name": "IP_$address", "monitor": "TCPMON.DLL", "config": {"IPAddress": "$address"}}]
}
JSON
export TAVO_SPOOLER_FILE="$smoke/spooler.json" TAVO_INSTANCE_DIR="$smoke/instances" TAVO_PJL_PORT=$pjl_port
export QVSNMP_PORT=$snmp_port QVSNMP_DISCOVERY_HOSTS=$address QVSRM_SNMP_PORT=$snmp_port QVSRM_POLL_MS=1000
export TAVO_USB_SIM_DIR="$smoke/usb" HOME="$smoke/home" XDG_CONFIG_HOME="$smoke/home/.config"
mkdir -p "$HOME"

/usr/bin/toolbox-cli --target $address model >"$smoke/cli.txt" || fail "toolbox-cli model: $(cat "$smoke/cli.txt")"
note "toolbox-cli model: $(tr '\t\n' '  ' <"$smoke/cli.txt")"

display=":$((150 + RANDOM % 50))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb

# The Tool Box reads its first page, then a key script ends; the trace shows the road.
TAVO_STARTUP_LOG="$smoke/toolbox.trace" TAVO_KEY_SCRIPT=F13 timeout 60 /usr/bin/WKB8RSZ "/P:$queue" &
toolbox=$!
for _ in $(seq 300); do grep -q '^keys-done$' "$smoke/toolbox.trace" 2>/dev/null && break; sleep 0.1; done
grep -q '^keys-done$' "$smoke/toolbox.trace" || fail "the installed Tool Box did not read its first page"
import -window root "$out/toolbox.png"
kill $toolbox 2>/dev/null || true
wait $toolbox 2>/dev/null || true
note "WKB8RSZ /P:queue: main window read its first page ($(grep -c . "$smoke/toolbox.trace") trace lines)"

# The status host: one status window, shown once the status manager's first polls are in.
timeout 60 /usr/bin/statushost --show --quit-after 6000 "$queue" >"$smoke/statushost.out" 2>&1 &
host=$!
sleep 4
import -window root "$out/statushost.png"
wait $host || fail "the installed status host ended with $? ($(cat "$smoke/statushost.out"))"
note "statushost --show: ran and ended cleanly"

# Without a printer: the Tool Box says so and does not hang.
kill $sim 2>/dev/null || true
wait $sim 2>/dev/null || true
TAVO_MESSAGE_LOG="$smoke/messages.txt" TAVO_STARTUP_LOG="$smoke/noprinter.trace" TAVO_AUTOCLOSE_MS=8000 \
    TAVO_CONNECT_TIMEOUT_MS=2000 timeout 90 /usr/bin/WKB8RSZ "/P:$queue" || fail "the Tool Box hung without a printer"
grep -q '^7830$' "$smoke/messages.txt" 2>/dev/null || fail "no 7830 without a printer: $(cat "$smoke/messages.txt" 2>/dev/null)"
note "WKB8RSZ without a printer: message 7830, ended"
TAVO_MESSAGE_LOG="$smoke/messages2.txt" /usr/bin/WKB8RSZ "/P:no such queue" || true
grep -q '^7891$' "$smoke/messages2.txt" || fail "no 7891 for an unknown queue"
note "WKB8RSZ /P:unknown: message 7891"

# Upgrade over itself: a changed machine setting stays.
echo "; changed by package-check" | $sudo tee -a /etc/tavo/HKLM.ini >/dev/null
$sudo apt-get install -y -qq --reinstall -o Dpkg::Options::=--force-confold "./$main_deb" >>"$out/apt-install.txt" 2>&1 ||
    fail "reinstall failed"
grep -q 'changed by package-check' /etc/tavo/HKLM.ini || fail "the changed /etc/tavo/HKLM.ini was replaced"
note "reinstalled over itself: the changed /etc/tavo/HKLM.ini was kept"

# Purge: nothing of the packages is left.
dpkg -L $package ${package}-simulator | sort -u >"$out/files.txt"
$sudo apt-get purge -y -qq $package ${package}-simulator >"$out/apt-purge.txt" 2>&1 || fail "purge failed"
left=()
while read -r path; do
    if [ -f "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done <"$out/files.txt"
[ -e /etc/tavo/HKLM.ini ] && left+=(/etc/tavo/HKLM.ini)
[ -e /usr/lib/$package ] && left+=(/usr/lib/$package)
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
note "purged: no file left ($(wc -l <"$out/files.txt") paths checked)"
note "check (install, smoke runs, reinstall, purge): $(($(date +%s) - check_start)) s"
