#!/usr/bin/env python3
"""Times matplotlib's default line plot (Agg, 1000 x 750 pixels, path simplification on as
by default) of the curve graph_bench.cpp draws, at 1M, 4M and 16M points, and prints the
median seconds of each as "points seconds" lines."""
import statistics
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

MAX = 1 << 24


def full_curve():
    i = np.arange(MAX, dtype=np.float64)
    t = i / MAX
    phase = np.fmod(t * 10, 2.0)
    e = np.where(phase < 1, 0.6 - 0.8 * phase, -0.2 + 0.8 * (phase - 1))
    y = 1e-5 * np.tanh((0.25 - e) / 0.03) + 1e-7 * np.sin(i)
    return e.astype(np.float32), y.astype(np.float32)


def draw(x, y):
    fig = plt.figure(figsize=(10, 7.5), dpi=100)
    ax = fig.add_subplot()
    ax.set_xlim(-0.2, 0.6)
    ax.set_ylim(-1.2e-5, 1.2e-5)
    t0 = time.perf_counter()
    ax.plot(x, y)
    fig.canvas.draw()
    elapsed = time.perf_counter() - t0
    plt.close(fig)
    return elapsed


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    x, y = full_curve()
    for points in (1 << 20, 1 << 22, 1 << 24):
        stride = MAX // points
        xs, ys = x[::stride].copy(), y[::stride].copy()
        print(points, statistics.median(draw(xs, ys) for _ in range(rounds)), flush=True)


if __name__ == "__main__":
    main()
