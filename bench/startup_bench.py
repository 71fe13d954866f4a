#!/usr/bin/env python3
"""Start-up time of Numyra beside a bare Qt window with a text table.

Runs `Numyra --quit-after-start` (which ends once the main grid has first
been painted with the current lottery's draws) and bench_bare_table_start
(a QTableWidget filled with text, ending after its first paint) one after
the other, 7 times each by default, and prints the median wall time of each
from process start to exit. Offscreen unless --xvfb is given.

Then it times the first opening of the chart window ("图表" over the drawn
numbers) and of the filter window ("Vennor缩水") after a finished start:
bench_window_open starts Numyra's windows on the same folder, makes the
request once the start has settled and prints the time from the request to
the end of the window's first paint; one process per opening, so that each
is a first one.

    bench/startup_bench.py [--build build] [--runs 7] [--rows 1000] [--xvfb]

Numyra runs on a throw-away copy of the program folder whose data server is
a closed local port, so the user's settings, lock and network are untouched.
Run by hand, like the other benchmarks; not a test.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def first_opening(command, env):
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    if done.returncode != 0:
        sys.exit(f"{command[0]} ended with {done.returncode}:\n{done.stderr.decode(errors='replace')}")
    return float(done.stdout.decode().split()[-1])


def timed(command, env):
    start = time.monotonic()
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
    elapsed = (time.monotonic() - start) * 1000
    if done.returncode != 0:
        sys.exit(f"{command[0]} ended with {done.returncode}:\n{done.stderr.decode(errors='replace')}")
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--rows", type=int, default=1000, help="rows of the bare table")
    parser.add_argument("--xvfb", action="store_true", help="run under Xvfb instead of offscreen")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    bare = os.path.join(build, "bench", "bench_bare_table_start")
    opener = os.path.join(build, "bench", "bench_window_open")
    for needed in (os.path.join(build, "Numyra", "Numyra"), bare, opener):
        if not os.access(needed, os.X_OK):
            sys.exit(f"missing {needed}: build the targets Numyra, program_folder, bench_bare_table_start"
                     " and bench_window_open")

    work = tempfile.mkdtemp(prefix="numyra-start-")
    xvfb = None
    try:
        folder = os.path.join(work, "Numyra")
        shutil.copytree(os.path.join(build, "Numyra"), folder, symlinks=True)
        with open(os.path.join(folder, "Sys_Set.ini"), "ab") as ini:
            ini.write("\r\n[服务器]\r\n数据服务器=http://127.0.0.1:9/\r\n".encode("gbk"))

        env = dict(os.environ)
        env["XDG_DATA_HOME"] = os.path.join(work, "data")
        if args.xvfb:
            display = f":{90 + os.getpid() % 100}"
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    break
                time.sleep(0.1)
            env["DISPLAY"] = display
            env.pop("QT_QPA_PLATFORM", None)
        else:
            env["QT_QPA_PLATFORM"] = "offscreen"

        numyra, table = [], []
        for _ in range(args.runs):
            numyra.append(timed([os.path.join(folder, "Numyra"), "--quit-after-start"], env))
            table.append(timed([bare, str(args.rows)], env))
        where = "Xvfb" if args.xvfb else "offscreen"
        print(f"start to first painted grid, {where}, median of {args.runs} interleaved runs:")
        print(f"  Numyra --quit-after-start        {statistics.median(numyra):8.0f} ms"
              f"  (runs: {', '.join(f'{t:.0f}' for t in numyra)})")
        print(f"  bare QTableWidget, {args.rows:>6} rows  {statistics.median(table):8.0f} ms"
              f"  (runs: {', '.join(f'{t:.0f}' for t in table)})")
        ratio = statistics.median(numyra) / statistics.median(table)
        print(f"  ratio {ratio:.2f} (goal: at most 1.5, {'met' if ratio <= 1.5 else 'NOT met'})")

        windows = {"chart": [], "filter": []}
        for _ in range(args.runs):
            for name, times in windows.items():
                times.append(first_opening([opener, folder, name], env))
        print(f"first opening after the start, request to first painted window, {where}, median of {args.runs}:")
        for name, times in windows.items():
            verdict = "met" if statistics.median(times) < 150 else "NOT met"
            print(f"  {name:<33}{statistics.median(times):8.0f} ms"
                  f"  (runs: {', '.join(f'{t:.0f}' for t in times)}; goal: under 150 ms, {verdict})")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
