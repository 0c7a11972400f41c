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
    echo "== the printer selection window, and the status window of \"$queue\" beside it (close the Tool Box to end the demo)"
    "$bin/statushost" --show "$queue" &
    pids+=($!)
    "$bin/WKB8RSZ"
    exit 0
fi

# Without a display: every page of the Tool Box and every advice mode of the status window under Xvfb, each
# saved as a screenshot in screenshots/ with an index.html that shows them all.
shots=screenshots
echo "== no display: running under Xvfb, screenshots in $shots/"
rm -rf "$shots"
mkdir -p "$shots"
captions=()
shoot() { # file caption
    import -window root "$shots/$1" && captions+=("$1|$2") && echo "saved $shots/$1"
}
# A line for the simulated printer's control channel.
control() {
    exec 3<>/dev/tcp/$address/19100
    printf '%s\n' "$@" >&3
    for _ in "$@"; do read -r -t 5 _ <&3 || true; done
    exec 3>&-
}
restart_printer() {
    kill "${pids[0]}" 2>/dev/null || true
    wait "${pids[0]}" 2>/dev/null || true
    rm -f "$demo/printersim.out"
    "$bin/printersim" --address "$address" --pjl-port "$pjl_port" --snmp-port "$snmp_port" \
        --usb-dir "$demo/usb" --control-port 19100 >"$demo/printersim.out" 2>"$demo/printersim.err" &
    pids[0]=$!
    for _ in $(seq 100); do grep -q '^ready$' "$demo/printersim.out" 2>/dev/null && break; sleep 0.1; done
}
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY="$display" QT_QPA_PLATFORM=xcb

# The Tool Box walks its pages by keyboard: from the navigation list Down shows the next page, Shift+Tab
# reaches the tab strip and Right the next tab (the focus goes back to the list). F13 does nothing; it is
# typed once the page's read is over (the key script waits for an idle window), which is when the screenshot
# is taken.
pages=("printer-information" "menu-settings" "reports" "tcpip-report" "tray-report" "panel-language-report"
    "system-settings" "maintenance" "tray-settings" "panel-language" "tcpip-settings" "network-settings"
    "chart-print" "environment-sensor")
keys="F13 Tab Tab Down F13 Down F13 Down F13 Down F13 Down F13 Shift+Tab Right F13"
keys+=" Down F13 Down F13 Down F13 Down F13 Down F13 Shift+Tab Right F13 Down F13"
TAVO_STARTUP_LOG="$demo/toolbox.trace" TAVO_KEY_SCRIPT="$keys" TAVO_KEY_PAUSE_MS=2500 "$bin/WKB8RSZ" "/P:$queue" &
toolbox=$!
pids+=($toolbox)
taken=0
for _ in $(seq 1500); do
    ready=$(grep -c ' F13$' "$demo/toolbox.trace" 2>/dev/null || true)
    if [ "${ready:-0}" -gt "$taken" ] && [ "$taken" -lt ${#pages[@]} ]; then
        shoot "$(printf 'toolbox-%02d-%s.png' $((taken + 1)) "${pages[taken]}")" \
            "Tool Box on $queue: ${pages[taken]} page"
        taken=$((taken + 1))
    fi
    grep -q '^keys-done$' "$demo/toolbox.trace" 2>/dev/null && break
    sleep 0.2
done
[ "$taken" -eq ${#pages[@]} ] || echo "only $taken of ${#pages[@]} pages were shown" >&2
stop "$toolbox"

# The same main window on the USB printer.
TAVO_STARTUP_LOG="$demo/toolbox-usb.trace" TAVO_KEY_SCRIPT=F13 "$bin/WKB8RSZ" "/P:$usb_queue" &
toolbox=$!
pids+=($toolbox)
for _ in $(seq 300); do grep -q '^keys-done$' "$demo/toolbox-usb.trace" 2>/dev/null && break; sleep 0.1; done
shoot toolbox-usb.png "Tool Box on the USB printer $usb_queue"
stop "$toolbox"

# The printer selection window (the network search finds the simulated printer).
"$bin/WKB8RSZ" &
toolbox=$!
pids+=($toolbox)
sleep 4
shoot select-printer.png "Printer selection window"
stop "$toolbox"

# The status window's advice modes: a network printer ready (5) and in error (6); a USB printer ready (0),
# with a toner just run empty (1, the toner alert opens) and in error (3 or 4).
status_scene() { # printer file-prefix, then pairs of "control commands|file|caption"
    local printer=$1 prefix=$2
    shift 2
    restart_printer
    "$bin/statushost" --show "$printer" &
    local host=$!
    pids+=($host)
    sleep 5
    local step
    for step in "$@"; do
        IFS='|' read -r commands file caption <<<"$step"
        # shellcheck disable=SC2086
        [ -n "$commands" ] && { IFS=';' read -ra list <<<"$commands"; control "${list[@]}"; sleep 5; }
        shoot "$prefix-$file" "$caption"
    done
    stop "$host"
}
error="hw-error 077-300;status-word 3 0x8000;cover 1 open"
status_scene "$queue" status-network \
    "|ready.png|Status window, network printer ready (advice mode 5)" \
    "$error|error.png|Status window, network printer with an open cover (advice mode 6)"
status_scene "$usb_queue" status-usb \
    "|ready.png|Status window, USB printer ready (advice mode 0)" \
    "toner 60 35 0 8|toner-empty.png|Status window, USB printer whose yellow toner ran empty: the toner alert (advice mode 1)" \
    "$error|error.png|Status window, USB printer with an open cover while a toner is empty (advice mode 3 or 4)"

# Without a system tray (as on GNOME): the status host lists its printers and a desktop notification (here
# from the dunst daemon on a session bus of its own) says when a printer needs attention: the user's job is in
# the printer when its cover opens, so the window pops up by itself.
if command -v dbus-run-session >/dev/null && command -v dunst >/dev/null; then
    restart_printer
    dbus-run-session -- bash -c '
        dunst >/dev/null 2>&1 &
        daemon=$!
        "$1" "$2" &
        host=$!
        sleep 5
        exec 3<>/dev/tcp/$3/19100
        printf "printer-jobs %s\nhw-error 077-300\nstatus-word 3 0x8000\ncover 1 open\n" "$(id -un)" >&3
        sleep 6
        import -window root "$4"
        kill $host $daemon; wait $host $daemon 2>/dev/null' \
        _ "$bin/statushost" "$queue" "$address" "$shots/status-notification.png" &&
        captions+=("status-notification.png|No system tray: the printer list and the desktop notification of an open cover") &&
        echo "saved $shots/status-notification.png"
fi

{
    echo '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>P7315ex screenshots</title>'
    echo '<style>body{font-family:sans-serif;margin:1em 2em;color:#1d2731}figure{display:inline-block;margin:0 1em 1.5em 0;vertical-align:top}'
    echo 'img{width:640px;border:1px solid #9fb2bf}figcaption{max-width:640px}</style></head><body>'
    echo "<h1>P7315ex Tool Box and status window</h1><p>$(date -u '+%Y-%m-%d %H:%M UTC'), simulated printer</p>"
    for entry in "${captions[@]}"; do
        echo "<figure><a href=\"${entry%%|*}\"><img src=\"${entry%%|*}\" alt=\"\"></a><figcaption>${entry#*|}</figcaption></figure>"
    done
    echo '</body></html>'
} >"$shots/index.html"
echo "== $shots/index.html shows ${#captions[@]} screenshots"
