#!/usr/bin/python3
"""Start-up time and memory of the desktop host.

Measures, per run: the wall time from spawning the process until the host reports the first
frame painted after the entry page finished loading (JUXTRA_TRACE_STARTUP=1 makes the host print
"juxtra: first paint <ms> ms after process start"), the host's own figure for the same moment,
and resident memory (VmRSS) two seconds later of the host and of its WebKit helper processes.
Run it under a display, e.g. through bench/host/run.sh.
Usage: startup.py <juxtra executable> [runs]
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            ppid = int(stat[stat.rfind(")") + 2:].split()[1])
            children.setdefault(ppid, []).append(int(entry))
    out, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            out.append(child)
            todo.append(child)
    return out


def one_run(exe, warm_dirs=None):
    tmp = warm_dirs or tempfile.mkdtemp(prefix="jx-bench-")
    env = dict(os.environ, JUXTRA_TRACE_STARTUP="1", NO_AT_BRIDGE="1",
               XDG_CONFIG_HOME=f"{tmp}/config", XDG_DATA_HOME=f"{tmp}/data",
               XDG_CACHE_HOME=f"{tmp}/cache")
    start = time.monotonic()
    proc = subprocess.Popen([exe], env=env, stderr=subprocess.PIPE, text=True)
    wall = host = None
    deadline = start + 60
    while time.monotonic() < deadline:
        line = proc.stderr.readline()
        if not line:
            break
        m = re.search(r"first paint (\d+) ms", line)
        if m:
            wall = (time.monotonic() - start) * 1000
            host = int(m.group(1))
            break
    time.sleep(2)
    host_rss = rss_kib(proc.pid)
    helpers = sum(rss_kib(p) for p in descendants(proc.pid))
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return wall, host, host_rss, helpers, tmp


def main():
    exe = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    rows = []
    warm = None
    for i in range(runs):
        wall, host, rss, helpers, warm = one_run(exe, warm if i > 0 else None)
        rows.append((wall, host, rss, helpers))
        print(f"run {i + 1}: first paint {wall:.0f} ms (host says {host} ms), "
              f"host RSS {rss / 1024:.1f} MiB, WebKit helpers {helpers / 1024:.1f} MiB", flush=True)
    ok = [r for r in rows if r[0] is not None]
    if not ok:
        sys.exit("no run reported a first paint")
    med = lambda k: statistics.median(r[k] for r in ok)
    print()
    print("| figure | median | min | max |")
    print("|---|---|---|---|")
    for label, k, scale, unit in (("spawn to first paint", 0, 1, "ms"),
                                  ("host's own clock to first paint", 1, 1, "ms"),
                                  ("host VmRSS", 2, 1 / 1024, "MiB"),
                                  ("WebKit helper processes VmRSS", 3, 1 / 1024, "MiB")):
        vals = [r[k] * scale for r in ok]
        print(f"| {label} | {med(k) * scale:.1f} {unit} | {min(vals):.1f} {unit} | {max(vals):.1f} {unit} |")


if __name__ == "__main__":
    main()
