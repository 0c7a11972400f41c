#!/usr/bin/env python3
"""How long a misbehaving printer holds a Tool Box job, at the product's real timing.

Runs toolbox-cli (the real communication worker) against the simulated printer once per fault, each fault
on a printer of its own (its own loopback address), all at the same time, and prints the fault, the job's
result code and the seconds until the job ended. A job still running after --limit seconds is killed and
reported as such. Loopback only; nothing is scaled.

usage: fault_timing.py BINDIR [--limit SECONDS] [--only SUBSTRING]
       BINDIR holds printersim, toolbox-cli and libQVSNMP.so (a RelWithDebInfo build's bin folder).
"""
import argparse
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

BASE = 100 + os.getpid() % 100  # 127.BASE.x.y: apart from other runs
PJL_PORT, SNMP_PORT, CONTROL_PORT = 9100, 16161, 9191
QUERY = r"@PJL INFO IWADEVICE\r\n"
READ_FLAGS = "0x25"  # SendCommand, ReadReply, SkipPanelLock (KeepAlive is added for network targets)
FILE_FLAGS = "0x22"  # SendFile, SkipPanelLock

# name, simulator fault (None: none), job ("read", "file" or "connect"); each runs over TCP and USB
FAULTS = [
    ("no fault", None, "read"),
    ("drip 1 byte/s", "drip 1000", "read"),
    ("flood 2.6 MB without form feed", "flood 2600000", "read"),
    ("stop reading (20 MB file)", "stop-reading", "file"),
    ("reset mid-reply", "reset", "read"),
    ("accept and never answer", "never-answer", "read"),
    ("connect never completes", None, "connect"),
]
# A USB device has no connect to hang.
CASES = [(name, transport, fault, job) for transport in ("tcp", "usb") for name, fault, job in FAULTS
         if not (transport == "usb" and job == "connect")]


def control(address, command):
    with socket.create_connection((address, CONTROL_PORT), timeout=10) as channel:
        channel.sendall(command.encode() + b"\n")
        answer = b""
        while not (answer.endswith(b"OK\n") or b"ERR" in answer):
            chunk = channel.recv(4096)
            if not chunk:
                break
            answer += chunk
    if not answer.endswith(b"OK\n"):
        raise RuntimeError(f"{command}: {answer!r}")


def start_printer(bindir, address, usb_dir):
    process = subprocess.Popen(
        [os.path.join(bindir, "printersim"), "--address", address, "--pjl-port", str(PJL_PORT),
         "--snmp-port", str(SNMP_PORT), "--control-port", str(CONTROL_PORT), "--usb-dir", usb_dir],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if process.stdout.readline().strip() != b"ready":
        process.kill()
        raise RuntimeError(f"printersim on {address} did not start")
    return process


def full_listener(address):
    """A listener whose accept queue is full: a further connect's SYN is dropped and never answered."""
    listener = socket.socket()
    listener.bind((address, PJL_PORT))
    listener.listen(0)
    fillers = []
    for _ in range(4):  # the kernel keeps backlog + 1 waiting; a few more make sure the queue is full
        filler = socket.socket()
        filler.setblocking(False)
        filler.connect_ex((address, PJL_PORT))
        fillers.append(filler)
    time.sleep(0.5)
    return listener, fillers


def run_case(bindir, index, case, limit, results, workdir):
    name, transport, fault, job = case
    address = f"127.{BASE}.{index // 250}.{1 + index % 250}"
    usb_dir = tempfile.mkdtemp(dir=workdir)
    env = dict(os.environ, QVSNMP_PORT=str(SNMP_PORT), TAVO_PJL_PORT=str(PJL_PORT), TAVO_USB_SIM_DIR=usb_dir)
    env.pop("TAVO_TIME_SCALE", None)
    printer, listener = None, None
    try:
        if job == "connect":
            listener = full_listener(address)
        else:
            printer = start_printer(bindir, address, usb_dir)
            if fault:
                control(address, "fault " + fault)
        target = "USB001" if transport == "usb" else address
        if job == "file":
            path = os.path.join(usb_dir, "job.prn")
            with open(path, "wb") as data:
                data.write(b"J" * (20 * 1024 * 1024))
            arguments = ["send-file", path, "--flags", FILE_FLAGS]
        else:
            arguments = ["exchange", "--command", QUERY, "--flags", READ_FLAGS]
        begin = time.monotonic()
        cli = subprocess.Popen([os.path.join(bindir, "toolbox-cli"), "--target", target] + arguments, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            result = str(cli.wait(timeout=limit))
        except subprocess.TimeoutExpired:
            cli.kill()
            cli.wait()
            result = "killed"
        results[index] = (name, transport, result, time.monotonic() - begin)
    except Exception as error:  # one broken case must not hide the others
        results[index] = (name, transport, f"error: {error}", 0.0)
    finally:
        if printer:
            printer.kill()
            printer.wait()
        if listener:
            listener[0].close()
            for filler in listener[1]:
                filler.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir")
    parser.add_argument("--limit", type=float, default=300.0)
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    cases = [c for c in CASES if options.only in f"{c[1]} {c[0]}"]
    results = [None] * len(cases)
    with tempfile.TemporaryDirectory() as workdir:
        threads = [threading.Thread(target=run_case, args=(options.bindir, i, c, options.limit, results, workdir))
                   for i, c in enumerate(cases)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    print(f"{'transport':9} {'fault':34} {'result':>7} {'seconds':>8}")
    for name, transport, result, seconds in results:
        print(f"{transport:9} {name:34} {result:>7} {seconds:8.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
