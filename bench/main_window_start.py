#!/usr/bin/env python3
"""Tool Box start time: from process start to the main window shown and its first page shown.

Starts the simulated printer on a loopback address of its own with a private spooler holding one network
queue, then runs `WKB8RSZ "/P:<queue>"` RUNS times (offscreen unless --xcb). Each run writes its start-up
trace (TAVO_STARTUP_LOG); the program logs when the main window was shown, when its first page was shown and
when the first printer status arrived from the status line's own thread (wall-clock milliseconds). The
status line's SNMP read is the printer's own wait: it runs beside the window and is reported separately.
Resident memory (VmRSS) is read once the first page is shown. Prints median and max of each; goals: main
window shown <= 300 ms, RSS <= 60 MB.

usage: main_window_start.py BINDIR [--runs N] [--xcb]
       BINDIR holds printersim, WKB8RSZ and libQVSNMP.so (a RelWithDebInfo build's bin folder).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

BASE = 100 + os.getpid() % 100
ADDRESS = f"127.{BASE}.7.1"
PJL_PORT, SNMP_PORT, CONTROL_PORT = 9100, 16161, 9191
QUEUE = "Tavo P7315ex Color Laser PCL6"


def wait_for(predicate, limit_s):
    deadline = time.monotonic() + limit_s
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.005)
    return False


def trace_times(path):
    times = {}
    try:
        with open(path) as log:
            for line in log:
                parts = line.split()
                if len(parts) == 2 and parts[1].isdigit() and parts[0] not in times:
                    times[parts[0]] = int(parts[1])
    except FileNotFoundError:
        pass
    return times


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def one_run(bindir, demo, env, index):
    log = os.path.join(demo, f"startup-{index}.log")
    run_env = dict(env, TAVO_STARTUP_LOG=log)
    start_ms = time.time() * 1000.0
    program = subprocess.Popen([os.path.join(bindir, "WKB8RSZ"), f"/P:{QUEUE}"], env=run_env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_for(lambda: "first-page-shown" in trace_times(log), 30):
            raise RuntimeError(f"run {index}: no first page within 30 s")
        rss = rss_mb(program.pid)
        wait_for(lambda: "status-line" in trace_times(log), 30)
        times = trace_times(log)
    finally:
        program.terminate()
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    shown = times["main-window-shown"] - start_ms
    page = times["first-page-shown"] - start_ms
    status = times["status-line"] - times["main-window-shown"] if "status-line" in times else float("nan")
    return shown, page, status, rss


def summary(name, values, unit, goal=None):
    line = f"{name:<34} median {statistics.median(values):8.1f} {unit}   max {max(values):8.1f} {unit}"
    if goal is not None:
        line += f"   goal <= {goal} {unit}: {'met' if max(values) <= goal else 'NOT met'}"
    print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--xcb", action="store_true", help="use the X display instead of offscreen")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="tavo-start-bench.") as demo:
        os.makedirs(os.path.join(demo, "registry"))
        os.makedirs(os.path.join(demo, "instances"))
        spooler = {
            "printers": [{"name": QUEUE, "port": f"IP_{ADDRESS}", "attributes": 2048}],
            "ports": [{"name": f"IP_{ADDRESS}", "monitor": "TCPMON.DLL", "config": {"IPAddress": ADDRESS}}],
        }
        with open(os.path.join(demo, "spooler.json"), "w") as out:
            json.dump(spooler, out)
        sim_out = open(os.path.join(demo, "sim.out"), "w+")
        sim = subprocess.Popen([os.path.join(args.bindir, "printersim"), "--address", ADDRESS, "--pjl-port",
                                str(PJL_PORT), "--snmp-port", str(SNMP_PORT), "--control-port", str(CONTROL_PORT)],
                               stdout=sim_out, stderr=subprocess.DEVNULL)
        try:
            if not wait_for(lambda: open(sim_out.name).read().find("ready") >= 0, 30):
                sys.exit("the simulated printer did not start")
            env = dict(os.environ, TAVO_SPOOLER_FILE=os.path.join(demo, "spooler.json"),
                       TAVO_REGISTRY_ROOT=os.path.join(demo, "registry"),
                       TAVO_INSTANCE_DIR=os.path.join(demo, "instances"), QVSNMP_PORT=str(SNMP_PORT))
            if not args.xcb:
                env["QT_QPA_PLATFORM"] = "offscreen"
            results = [one_run(args.bindir, demo, env, i) for i in range(args.runs)]
        finally:
            sim.terminate()
            sim.wait()
    print(f"{args.runs} runs of WKB8RSZ \"/P:{QUEUE}\" on the simulated printer at {ADDRESS}")
    summary("process start -> main window shown", [r[0] for r in results], "ms", 300)
    summary("process start -> first page shown", [r[1] for r in results], "ms")
    summary("printer's wait: first status (SNMP)", [r[2] for r in results], "ms")
    summary("resident memory at first page", [r[3] for r in results], "MB", 60)


if __name__ == "__main__":
    main()
