#!/usr/bin/env bash
# Installs what is needed, builds, starts the simulated P7315ex on loopback and opens the Tool Box on it.
# Without a display everything runs under Xvfb and screenshots land in screenshots/.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake --preset default >/dev/null
# Only the programs this script runs (and the SNMP library the Tool Box loads); ./test.sh builds the tests.
cmake --build --preset default -j "$(nproc)" --target printersim toolbox-cli WKB8RSZ QVSNMP statushost WKP8RSZ QVSRM ordering-standin

bin="$PWD/build/default/bin"
demo=$(mktemp -d -t tavo-demo.XXXXXX)
pids=()
# Stops what was started in reverse order, each one gone before the next: the Tool Box before the X server
# it draws on, both before the printer.
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$demo"
}
trap cleanup EXIT

address=127.0.0.1
pjl_port=${TAVO_PJL_PORT:-9100}
snmp_port=${QVSNMP_PORT:-16161}
mkdir -p "$demo/usb" "$demo/registry" "$demo/instances"

# The simulated printer, reachable over the network and as the USB device USB001.
"$bin/printersim" --address "$address" --pjl-port "$pjl_port" --snmp-port "$snmp_port" \
    --usb-dir "$demo/usb" --control-port 19100 >"$demo/printersim.out" 2>"$demo/printersim.err" &
pids+=($!)
for _ in $(seq 100); do grep -q '^ready$' "$demo/printersim.out" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready$' "$demo/printersim.out" || { cat "$demo/printersim.err" >&2; exit 1; }

# A private spooler with one queue on the network printer and one on USB, both with bidi support on.
cat >"$demo/spooler.json" <<JSON
{
  "printers": [
    {"name": "Tavo P7315ex Color Laser PCL6", "port": "IP_$address", "attributes": 2048},
    {"name": "Tavo P7315ex USB", "port": "USB001", "attributes": 2048}
  ],
  "ports": [
    {"name": "IP_$address", "monitor": "TCPMON.DLL", "config": {"IPAddress": "$address"}},
    {"name": "USB001", "monitor": "USBMON.DLL"}
  ]
}
JSON

# The status window's help, troubleshooting pages, user's guide and telephone list from the source tree, and the
# stand-in ordering program, which writes the arguments it got to ordering.json in the demo folder.
help="$PWD/statuswindow/res/help"
cat >"$demo/registry/HKLM.ini" <<INI
[SOFTWARE\Tavo\Status%20Monitor\Printers\Tavo%20P7315ex]
HELPPATH="sz:$help/"
PrinterModel=sz:P7315ex

[SOFTWARE\Tavo\Users%20Guide\P7315ex]
GUIDE_PATH="sz:$help/guide/users-guide.html"

[SOFTWARE\Tavo\Reorder]
EXE="sz:$bin/ordering-standin"
CommonDir="sz:$help"
INI
export TAVO_ORDERING_RECORD="$demo/ordering.json"

export TAVO_SPOOLER_FILE="$demo/spooler.json" TAVO_REGISTRY_ROOT="$demo/registry" TAVO_USB_SIM_DIR="$demo/usb"
export TAVO_INSTANCE_DIR="$demo/instances" TAVO_PJL_PORT="$pjl_port" QVSNMP_PORT="$snmp_port"
export QVSNMP_DISCOVERY_HOSTS="$address"
# The status manager polls the simulated printer's SNMP agent every 2 s.
export QVSRM_SNMP_PORT="$snmp_port" QVSRM_POLL_MS=2000

echo "== toolbox-cli against the simulated printer"
"$bin/toolbox-cli" --target "$address" model || true
"$bin/toolbox-cli" --target "$address" exchange --command '@PJL INFO IWADEVICE\r\n' || true
"$bin/toolbox-cli" --target USB001 exchange --command '@PJL INFO IWAOPTIONS\r\n' || true

queue="Tavo P7315ex Color Laser PCL6"
usb_queue="Tavo P7315ex USB"
if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
    echo "== Tool Box and status window on \"$queue\", a second Tool Box on \"$usb_queue\" (close the first Tool Box to end the demo)"
    "$bin/statushost" --show "$queue" &
    pids+=($!)
    "$bin/WKB8RSZ" "/P:$usb_queue" &
    pids+=($!)
    "$bin/WKB8RSZ" "/P:$queue"
    exit 0
fi

echo "== no display: running under Xvfb, screenshots in screenshots/"
mkdir -p screenshots
# The first read of a main window starts 3 s after the window (the spooler has just been told to stop its
# bidirectional talk) and then takes a moment over TCP or USB alike. One key typed once the window stands
# idle (no progress window up) marks the end of that read in the trace; the screenshot waits for it.
shoot_when_read() {
    local trace=$1 picture=$2
    for _ in $(seq 300); do grep -q '^keys-done$' "$trace" 2>/dev/null && break; sleep 0.1; done
    grep -q '^keys-done$' "$trace" 2>/dev/null || echo "the first page's read did not end within 30 s" >&2
    import -window root "$picture" && echo "saved $picture"
}
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
TAVO_STARTUP_LOG="$demo/toolbox.trace" TAVO_KEY_SCRIPT=F13 "$bin/WKB8RSZ" "/P:$queue" &
toolbox=$!
pids+=($toolbox)
shoot_when_read "$demo/toolbox.trace" screenshots/toolbox.png
kill "$toolbox" 2>/dev/null || true
wait "$toolbox" 2>/dev/null || true
# The same main window on the USB queue.
TAVO_STARTUP_LOG="$demo/toolbox-usb.trace" TAVO_KEY_SCRIPT=F13 "$bin/WKB8RSZ" "/P:$usb_queue" &
toolbox=$!
pids+=($toolbox)
shoot_when_read "$demo/toolbox-usb.trace" screenshots/toolbox-usb.png
kill "$toolbox" 2>/dev/null || true
wait "$toolbox" 2>/dev/null || true
# The status window on its own screen (without a window manager it would cover the Tool Box); it shows once
# the status manager's first polls are in.
"$bin/statushost" --show "$queue" &
pids+=($!)
sleep 5
import -window root screenshots/statuswindow.png && echo "saved screenshots/statuswindow.png"
