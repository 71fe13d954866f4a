#!/usr/bin/env python3
"""容错分析 over a long synthetic history: numyra-cli beside a numpy script.

Writes a synthetic history of --draws draws (the tests' syntheticDraws
generator, seed 77) and times, interleaved, --runs times each, whole
processes pinned to the CPUs of --cpus:

- `numyra-cli backtest bench/advice_scheme.ag --by-tolerance` over the
  newest 100,000 draws, and bench/tolerance_advice_numpy.py, a player's
  numpy script for the same lines; both outputs must be the same, byte for
  byte;
- the advice's cost over the plain backtest at 1,000, 10,000 and 100,000
  tested draws: `--by-tolerance` and `--by-row` against the plain run
  (`--total 0-2`).

Prints the medians and their ratios.

    bench/advice_bench.py [--build build] [--runs 7] [--cpus 2,3] [--python /usr/bin/python3]

The scheme has nine rows, seven of them marked 容错; two of the others read
the history (复隔中 of the draw before, 已出号码 of the last 10 draws), so
they are made again on every eve. The numpy script needs python3-numpy
(Debian's is fine); it is a comparison, not part of the program. Run by
hand, like the other benchmarks; not a test.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def synthetic_draws(count, seed=77, first_issue=2010001):
    # The same numbers as tests/support/synthetic_draws.h.
    x = seed
    lines = []
    for i in range(count):
        number = ""
        for _ in range(3):
            x = (x * 1103515245 + 12345) & 0xFFFFFFFF
            number += str((x >> 16) % 10)
        lines.append(f"{first_issue + i} {number}")
    return "\n".join(lines) + "\n"


def run(command, cpus):
    start = time.monotonic()
    done = subprocess.run(["taskset", "-c", cpus] + command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.monotonic() - start
    if done.returncode != 0:
        sys.exit(f"{command[0]} ended with {done.returncode}:\n{done.stderr.decode(errors='replace')}")
    return elapsed, done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cpus", default="2,3")
    parser.add_argument("--python", default="/usr/bin/python3")
    parser.add_argument("--draws", type=int, default=100010)
    args = parser.parse_args()
    cli = os.path.join(args.build, "Numyra", "numyra-cli")
    scheme = os.path.join(HERE, "advice_scheme.ag")
    script = os.path.join(HERE, "tolerance_advice_numpy.py")
    with tempfile.TemporaryDirectory(prefix="numyra-advice-") as tmp:
        draws = os.path.join(tmp, "draws.txt")
        with open(draws, "w", encoding="utf-8") as f:
            f.write(synthetic_draws(args.draws))
        backtest = [cli, "backtest", scheme, "--draws", draws, "--last"]

        # The numpy script against numyra-cli, interleaved.
        times = {"numyra-cli": [], "numpy": []}
        for _ in range(args.runs):
            t, ours = run(backtest + ["100000", "--by-tolerance"], args.cpus)
            times["numyra-cli"].append(t)
            t, theirs = run([args.python, script, draws, "100000"], args.cpus)
            times["numpy"].append(t)
            if ours != theirs:
                sys.exit("numyra-cli and the numpy script print different lines")
        ours, theirs = statistics.median(times["numyra-cli"]), statistics.median(times["numpy"])
        print(f"100000 draws --by-tolerance: numyra-cli {ours * 1000:.0f} ms, numpy script {theirs * 1000:.0f} ms, "
              f"ratio {ours / theirs:.2f} (same lines)")

        # The advice against the plain backtest, interleaved.
        for tested in (1000, 10000, 100000):
            kinds = {"plain": ["--total", "0-2"], "by-tolerance": ["--by-tolerance"], "by-row": ["--by-row"]}
            runs = {k: [] for k in kinds}
            for _ in range(args.runs):
                for k, extra in kinds.items():
                    runs[k].append(run(backtest + [str(tested)] + extra, args.cpus)[0])
            plain = statistics.median(runs["plain"])
            shown = ", ".join(
                f"{k} {statistics.median(v) * 1000:.0f} ms ({statistics.median(v) / plain:.2f}x)"
                for k, v in runs.items()
                if k != "plain"
            )
            print(f"{tested} tested draws: plain {plain * 1000:.0f} ms, {shown}")


main()
