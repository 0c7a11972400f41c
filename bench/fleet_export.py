#!/usr/bin/env python3
"""Settings export from many simulated printers at once against one printer after another.

Starts N printersim processes (PJL and SNMP, one loopback address each), exports every printer once (the
simulators' first contact, reported apart), then, side by side:
  1. toolbox-cli --targets FILE settings export --output DIR   (all N, default concurrency or --jobs J)
  2. toolbox-cli --target ADDRESS settings export --output FILE, K times one after another (the first K
     printers; each writes its document to a file, as the fleet run does)
and prints the wall time of each, the per-printer time, and the peak resident memory of toolbox-cli
(getrusage of the finished child). Loopback only; every process it starts is stopped at the end.

usage: fleet_export.py BINDIR [N=200] [K=10] [JOBS]
"""
import os
import subprocess
import sys
import tempfile
import time

SNMP_PORT = "16161"


def start_printers(program, count, base):
    printers = []
    for i in range(count):
        address = f"127.{base}.{i // 250}.{1 + i % 250}"
        process = subprocess.Popen([program, "--address", address, "--snmp-port", SNMP_PORT],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        printers.append((address, process))
    for address, process in printers:
        if process.stdout.readline().strip() != b"ready":
            raise SystemExit(f"printer on {address} did not start")
    return printers


def run_cli(program, arguments, environment):
    """Runs toolbox-cli; returns (exit code, seconds, peak RSS in KiB, stdout)."""
    begin = time.perf_counter()
    process = subprocess.Popen([program] + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=environment)
    out = process.stdout.read()
    process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, time.perf_counter() - begin, usage.ru_maxrss, out


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    bindir = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    sequential = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    jobs = sys.argv[4] if len(sys.argv) > 4 else None
    cli = os.path.join(bindir, "toolbox-cli")
    environment = dict(os.environ, QVSNMP_PORT=SNMP_PORT)
    environment.pop("TAVO_TIME_SCALE", None)  # the product's own timing

    started = time.perf_counter()
    printers = start_printers(os.path.join(bindir, "printersim"), count, 100 + os.getpid() % 100)
    print(f"{count} printers ready in {time.perf_counter() - started:.1f} s")
    try:
        with tempfile.TemporaryDirectory() as folder:
            targets = os.path.join(folder, "targets")
            with open(targets, "w") as file:
                file.write("".join(address + "\n" for address, _ in printers))
            # Each simulated printer does work of its own on its first connections (its PJL session, its SNMP
            # agent's first answers). One export of every printer first, reported apart, so that neither of
            # the measured runs pays for that and both meet printers in the same state.
            warm = ["--targets", targets] + (["--jobs", jobs] if jobs else [])
            warm += ["settings", "export", "--output", os.path.join(folder, "first")]
            code, seconds, _, _ = run_cli(cli, warm, environment)
            print(f"first contact: {count} printers, jobs {jobs or 'default'}: exit {code}, {seconds:.2f} s")

            arguments = ["--targets", targets] + (["--jobs", jobs] if jobs else [])
            arguments += ["settings", "export", "--output", os.path.join(folder, "out")]
            code, seconds, rss, out = run_cli(cli, arguments, environment)
            seconds_fleet = seconds
            exported = len(os.listdir(os.path.join(folder, "out")))
            print(f"fleet: {count} printers, jobs {jobs or 'default'}: exit {code}, {exported} documents, "
                  f"{seconds:.2f} s ({seconds / count * 1000:.0f} ms a printer), peak RSS {rss / 1024:.1f} MiB")
            print("  " + out.decode().strip().splitlines()[-1])

            total = 0.0
            peak = 0
            failures = 0
            os.mkdir(os.path.join(folder, "single"))
            for address, _ in printers[:sequential]:
                document = os.path.join(folder, "single", address + ".json")
                code, seconds, rss, _ = run_cli(cli, ["--target", address, "settings", "export", "--output", document],
                                                environment)
                total += seconds
                peak = max(peak, rss)
                failures += code != 0
            print(f"sequential: {sequential} exports one after another: {failures} failed, {total:.2f} s "
                  f"({total / sequential * 1000:.0f} ms each), peak RSS {peak / 1024:.1f} MiB")
            print(f"fleet / sequential: {seconds_fleet / total:.2f} (the goal: below 1)")
    finally:
        for _, process in printers:
            process.terminate()
        for _, process in printers:
            process.wait()


if __name__ == "__main__":
    main()
