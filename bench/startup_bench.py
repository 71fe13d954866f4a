#!/usr/bin/env python3
"""Start-up time of Numyra beside the floor of a start.

Runs `Numyra --quit-after-start` (which ends once the main grid has first
been painted with the current lottery's draws) and bench_bare_grid_start
(a bare Qt window that paints a grid of text under a Chinese caption in the
same CJK font and ends after its first paint, nothing else) one after the
other, 7 times each by default, under a private Xvfb, and prints the median
wall time from process start to exit and the median CPU time of each. The
goal: Numyra's start at most 1.3 times the floor's, wall time.

Then it times the first opening of the chart window ("图表" over the drawn
numbers) and of the filter window ("Vennor缩水") after a finished start:
bench_window_open starts Numyra's windows on the same folder, makes the
request once the start has settled and prints the time from the request to
the end of the window's first paint; one process per opening, so that each
is a first one. The memory an opening costs is the opener's peak resident
memory less that of a start alone (0 where the opening stays below the
start's own peak).

With --draws N the current lottery (体彩排列3) holds N random draws instead
of the shipped ones: `--draws 1000000` gives the big-history goals, the
start at most 0.5 s of CPU and the chart window's first opening at most
60 ms and 150 MB.

    bench/startup_bench.py [--build build] [--runs 7] [--draws N] [--offscreen]

Numyra runs on a throw-away copy of the program folder whose data server is
a closed local port, so the user's settings, lock and network are untouched.
Run by hand, like the other benchmarks; not a test.
"""
import argparse
import os
import random
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time


def measured(command, env):
    """Like run, with the child's own CPU time and peak memory from wait4."""
    start = time.monotonic()
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = (time.monotonic() - start) * 1000
    out, err = child.stdout.read(), child.stderr.read()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{command[0]} ended with {code}:\n{err.decode(errors='replace')}")
    return {"wall": elapsed, "cpu": (usage.ru_utime + usage.ru_stime) * 1000, "peak": usage.ru_maxrss,
            "out": out.decode()}


def fill_draws(folder, count):
    """The current lottery of the copy, 体彩排列3, with count random draws."""
    db = sqlite3.connect(os.path.join(folder, "Data", "MDB.db"))
    rnd = random.Random(count)
    with db:
        db.execute("DELETE FROM TiCai_Table WHERE Cp_only_ID = 2")
        db.executemany("INSERT INTO TiCai_Table (Cp_QHao, Cp_Hm, Cp_only_ID) VALUES (?, ?, 2)",
                       ((10000001 + i, f"{rnd.randrange(1000):03d}") for i in range(count)))
    db.close()


def median_line(label, runs, key, unit="ms"):
    values = [r[key] for r in runs]
    shown = ", ".join(f"{v:.0f}" for v in values)
    print(f"  {label:<34}{statistics.median(values):8.0f} {unit}  (runs: {shown})")
    return statistics.median(values)


def verdict(value, goal):
    return "met" if value <= goal else "NOT met"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--draws", type=int, default=0, help="random draws of the current lottery (0: shipped)")
    parser.add_argument("--offscreen", action="store_true", help="run offscreen instead of under Xvfb")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    bare = os.path.join(build, "bench", "bench_bare_grid_start")
    opener = os.path.join(build, "bench", "bench_window_open")
    for needed in (os.path.join(build, "Numyra", "Numyra"), bare, opener):
        if not os.access(needed, os.X_OK):
            sys.exit(f"missing {needed}: build the targets Numyra, program_folder, bench_bare_grid_start"
                     " and bench_window_open")

    work = tempfile.mkdtemp(prefix="numyra-start-")
    xvfb = None
    try:
        folder = os.path.join(work, "Numyra")
        shutil.copytree(os.path.join(build, "Numyra"), folder, symlinks=True)
        with open(os.path.join(folder, "Sys_Set.ini"), "ab") as ini:
            ini.write("\r\n[服务器]\r\n数据服务器=http://127.0.0.1:9/\r\n".encode("gbk"))
        if args.draws > 0:
            fill_draws(folder, args.draws)

        env = dict(os.environ)
        env["XDG_DATA_HOME"] = os.path.join(work, "data")
        if args.offscreen:
            env["QT_QPA_PLATFORM"] = "offscreen"
        else:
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

        numyra, floor = [], []
        for _ in range(args.runs):
            numyra.append(measured([os.path.join(folder, "Numyra"), "--quit-after-start"], env))
            floor.append(measured([bare], env))
        where = "offscreen" if args.offscreen else "Xvfb"
        history = f"{args.draws:,} random draws" if args.draws > 0 else "the shipped draws"
        print(f"start to first painted grid, {where}, {history}, median of {args.runs} interleaved runs:")
        wall = median_line("Numyra --quit-after-start, wall", numyra, "wall")
        floor_wall = median_line("floor (bare grid window), wall", floor, "wall")
        cpu = median_line("Numyra --quit-after-start, CPU", numyra, "cpu")
        median_line("floor (bare grid window), CPU", floor, "cpu")
        ratio = wall / floor_wall
        goal = f"goal: at most 1.3, {verdict(ratio, 1.3)}" if args.draws == 0 else "the goal is for the shipped draws"
        print(f"  ratio {ratio:.2f} of the floor, wall time ({goal})")
        if args.draws >= 1000000:
            print(f"  CPU of the start {cpu:.0f} ms (goal: at most 500 ms, {verdict(cpu, 500)})")
        start_peak = statistics.median(r["peak"] for r in numyra)

        windows = {"chart": [], "filter": []}
        for _ in range(args.runs):
            for name, runs in windows.items():
                r = measured([opener, folder, name], env)
                r["opening"] = float(r["out"].split()[-1])
                r["extra"] = max(0, r["peak"] - start_peak) / 1024
                runs.append(r)
        print(f"first opening after the start, request to first painted window, {where}, median of {args.runs}:")
        for name, runs in windows.items():
            time_goal = 60 if args.draws >= 1000000 and name == "chart" else 150
            opening = median_line(name, runs, "opening")
            print(f"  {'':<34}goal: at most {time_goal} ms, {verdict(opening, time_goal)}")
            extra = median_line(f"{name}, memory beyond the start's", runs, "extra", "MB")
            if args.draws >= 1000000 and name == "chart":
                print(f"  {'':<34}goal: at most 150 MB, {verdict(extra, 150)}")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
