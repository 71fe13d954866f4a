#!/usr/bin/env python3
"""Memory a draw costs in the main grid and in a chart grid.

Runs `numyra-cli grid` and `numyra-cli chart --chart 31` on histories of
1,000 and 100,000 random draws (written to a throw-away folder) and reads
each run's peak resident memory from the kernel. What a draw costs is the
difference between the two peaks divided by the 99,000 draws between them;
the goal is at most 300 bytes a draw.

    bench/memory_bench.py [--build build] [--digits 3|5]

Run by hand, like the other benchmarks; not a test.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

SHORT, LONG = 1000, 100000
GOAL = 300


def write_history(path, count, digits):
    rnd = random.Random(count)
    with open(path, "w", encoding="ascii") as out:
        for i in range(count):
            number = "".join(rnd.choice("0123456789") for _ in range(digits))
            out.write(f"{2000001 + i} {number}\n")


def peak_kib(command):
    """Peak resident memory of one run, in KiB (the child's own, as wait4 reports it)."""
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(command)} ended with {code}:\n{child.stderr.read().decode(errors='replace')}")
    return usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--digits", type=int, choices=(3, 5), default=3)
    args = parser.parse_args()

    cli = os.path.join(os.path.abspath(args.build), "Numyra", "numyra-cli")
    if not os.access(cli, os.X_OK):
        sys.exit(f"missing {cli}: build the target numyra-cli")
    with tempfile.TemporaryDirectory(prefix="numyra-memory-") as work:
        files = {}
        for count in (SHORT, LONG):
            files[count] = os.path.join(work, f"draws-{count}.txt")
            write_history(files[count], count, args.digits)
        print(f"peak memory, {args.digits}-digit draws (goal: at most {GOAL} bytes a draw):")
        for name, extra in (("grid", []), ("chart --chart 31", ["--chart", "31"])):
            command = name.split()[0]
            peaks = {count: peak_kib([cli, command, files[count], "--digits", str(args.digits)] + extra)
                     for count in (SHORT, LONG)}
            per_draw = (peaks[LONG] - peaks[SHORT]) * 1024 / (LONG - SHORT)
            verdict = "met" if per_draw <= GOAL else "NOT met"
            print(f"  {name:<18} {peaks[SHORT]:>8} KiB at {SHORT:,}  {peaks[LONG]:>8} KiB at {LONG:,}"
                  f"  {per_draw:6.0f} bytes a draw  ({verdict})")


if __name__ == "__main__":
    main()
