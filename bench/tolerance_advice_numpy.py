#!/usr/bin/python3
"""A player's numpy script for the lines of
`numyra-cli backtest bench/advice_scheme.ag --draws DRAWS --last N --by-tolerance`.

It is the comparison of the advice benchmark (bench/advice_bench.py), not
part of the program: it knows only this one scheme of nine rows, seven of
them marked 容错, the way a player would write it down for a script:

  1 和值 排除 0-4, 23-27      (容错)
  2 跨度 排除 0 1             (容错)
  3 合值 排除 0 5             (容错)
  4 定位号码 排除 百位 0       (容错)
  5 位和 排除 百+十 0 1 17 18  (容错)
  6 大小参数 排除 大大大 小小小 (容错)
  7 奇偶参数 排除 奇奇奇 偶偶偶 (容错)
  8 复隔中 排除 复码个数 3, the 复 digits those of the draw before
  9 已出号码 排除 the numbers of the last 10 draws

usage: tolerance_advice_numpy.py DRAWS N
"""
import sys

import numpy as np


def main():
    path, last = sys.argv[1], int(sys.argv[2])
    with open(path, encoding="utf-8") as f:
        draws = np.array([int(line.split()[1][:3]) for line in f if line.strip()], dtype=np.int64)

    n = np.arange(1000)
    b, s, g = n // 100, n // 10 % 10, n % 10
    total = b + s + g
    span = np.maximum(np.maximum(b, s), g) - np.minimum(np.minimum(b, s), g)
    big = (b >= 5).astype(int) + (s >= 5) + (g >= 5)
    odd = (b % 2) + (s % 2) + (g % 2)
    # The rows marked 容错 do not depend on the draws: their misses per number.
    misses = (
        np.isin(total, [0, 1, 2, 3, 4, 23, 24, 25, 26, 27]).astype(int)
        + np.isin(span, [0, 1])
        + np.isin(total % 10, [0, 5])
        + (b == 0)
        + np.isin(b + s, [0, 1, 17, 18])
        + ((big == 0) | (big == 3))
        + ((odd == 0) | (odd == 3))
    )
    tolerant = 7
    by_misses = np.zeros((1000, tolerant + 1))
    by_misses[n, misses] = 1

    # Draw i is tested when a draw came before it; the newest `last` of them.
    first = max(1, len(draws) - last)
    tested = np.arange(first, len(draws))
    digits_of = np.stack([draws // 100, draws // 10 % 10, draws % 10], axis=1)
    has_digit = np.zeros((len(draws), 10), dtype=bool)
    has_digit[np.arange(len(draws))[:, None], digits_of] = True

    survivors = np.zeros((len(tested), tolerant + 1), dtype=np.int64)
    number_misses = np.full(len(tested), -1)
    chunk = 4096
    for at in range(0, len(tested), chunk):
        rows = tested[at : at + chunk]
        # 复隔中: every digit among the draw before's digits.
        prev = has_digit[rows - 1]
        cut = prev[:, b] & prev[:, s] & prev[:, g]
        # 已出号码: the numbers of the 10 draws before.
        back = rows[:, None] - np.arange(1, 11)[None, :]
        ok = back >= 0
        r, c = np.nonzero(ok)
        cut[r, draws[back[r, c]]] = True
        keep = ~cut
        # Survivors by their count of misses: a product of matrices (exact in
        # doubles for counts this small).
        survivors[at : at + len(rows)] = np.rint(keep.astype(np.float64) @ by_misses)
        won = draws[rows]
        number_misses[at : at + len(rows)] = np.where(keep[np.arange(len(rows)), won], misses[won], -1)

    prefix = np.concatenate([np.zeros((len(tested), 1), dtype=np.int64), np.cumsum(survivors, axis=1)], axis=1)
    out = []
    for beg in range(tolerant + 1):
        for end in range(beg, tolerant + 1):
            kept = int(np.count_nonzero((number_misses >= beg) & (number_misses <= end)))
            bets = int((prefix[:, end + 1] - prefix[:, beg]).sum())
            out.append(f"{beg}-{end}\t{kept}\t{len(tested)}\t{bets}")
    kept = int(np.count_nonzero(number_misses == 0))
    out.append(f"none\t{kept}\t{len(tested)}\t{int(survivors[:, 0].sum())}")
    sys.stdout.write("\n".join(out) + "\n")


main()
