#!/usr/bin/env python3
"""How many simulated printers this machine serves at once, and how fast they answer.

Starts N printersim processes (PJL only, one loopback address each), then in rounds sends every printer a
framed request on its own connection, all at the same time, and measures the time to the complete reply.
A second part opens C connections to one printer at once. Loopback only.

usage: concurrency.py PRINTERSIM [N] [C]
"""
import os
import socket
import statistics
import subprocess
import sys
import threading
import time

EXIT = b"\x1b%-12345X"
REQUEST = EXIT + b"@PJL INFO IWADEVICE\r\n@PJL DINQUIRE LANG\r\n" + EXIT


def start_printers(program, count, base):
    printers = []
    for i in range(count):
        address = f"127.{base}.{i // 250}.{1 + i % 250}"
        process = subprocess.Popen([program, "--address", address, "--no-snmp", "--pjl-port", "9100"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        printers.append((address, process))
    for address, process in printers:
        if process.stdout.readline().strip() != b"ready":
            raise SystemExit(f"printer on {address} did not start")
    return printers


def exchange(address, results, index):
    begin = time.perf_counter()
    try:
        with socket.create_connection((address, 9100), timeout=30) as connection:
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            connection.sendall(REQUEST)
            data = b""
            while data.count(b"\f") < 2:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                data += chunk
        results[index] = (time.perf_counter() - begin) if data.count(b"\f") == 2 else None
    except OSError:
        results[index] = None


def run_round(addresses):
    results = [None] * len(addresses)
    threads = [threading.Thread(target=exchange, args=(a, results, i)) for i, a in enumerate(addresses)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    failed = sum(1 for r in results if r is None)
    times = sorted(r for r in results if r is not None)
    return failed, times


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def report(label, failed, times):
    if not times:
        print(f"{label}: all {failed} failed")
        return
    print(f"{label}: {len(times)} ok, {failed} failed, median {statistics.median(times) * 1000:.2f} ms, "
          f"max {times[-1] * 1000:.2f} ms")


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    connections = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    base = 200 + os.getpid() % 50
    begin = time.perf_counter()
    printers = start_printers(program, count, base)
    print(f"{count} printers ready in {time.perf_counter() - begin:.2f} s, "
          f"{sum(rss_kib(p.pid) for _, p in printers) / count / 1024:.1f} MiB resident each")
    try:
        addresses = [address for address, _ in printers]
        for round_number in range(3):
            report(f"round {round_number + 1}, one request to each of {count} printers at once",
                   *run_round(addresses))
        report(f"{connections} connections to one printer at once", *run_round([addresses[0]] * connections))
    finally:
        for _, process in printers:
            process.terminate()
        for _, process in printers:
            process.wait()


if __name__ == "__main__":
    main()
