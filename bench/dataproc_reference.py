#!/usr/bin/env python3
"""Times with numpy/scipy the operations that dataproc_bench.cpp times, on the same
16,777,216-point float32 signal, and prints our time over theirs.

Usage: dataproc_reference.py OURS.json   (the Google Benchmark JSON of vnk_dataproc_bench)
Without an argument it prints the reference times alone."""
import json
import statistics
import sys
import time

import numpy as np
import scipy.fft
import scipy.integrate
import scipy.signal

N = 0x40000 << 6
DX = np.float32(0.001)
k = np.arange(N, dtype=np.float64)
Y = (np.sin(0.001 * k) + 0.1 * np.sin(0.37 * k)).astype(np.float32)
X = (0.001 * k).astype(np.float32)
del k


# Each operation takes the fastest numpy/scipy route to the same result (savgol_filter
# itself is many times slower than the plain float32 convolution used here).
def least_squares(y, deriv, delta):
    """The 7-point quadratic Savitzky-Golay filter: a float32 convolution inside, the end
    points from the weights of their own position in the first and last window."""
    w, m = 7, 3
    c = scipy.signal.savgol_coeffs(w, 2, deriv=deriv, delta=delta).astype(np.float32)
    out = np.convolve(y, c, mode="same")
    for q in range(m):
        out[q] = np.dot(scipy.signal.savgol_coeffs(w, 2, deriv=deriv, delta=delta, pos=q,
                                                   use="dot"), y[:w])
        out[N - m + q] = np.dot(scipy.signal.savgol_coeffs(w, 2, deriv=deriv, delta=delta,
                                                           pos=m + 1 + q, use="dot"), y[-w:])
    return out


def smooth(y):
    return least_squares(y, 0, 1.0)


def derivative(y):
    return least_squares(y, 1, float(DX))


def integrate(y):
    return scipy.integrate.cumulative_trapezoid(y, dx=float(DX), initial=0)


def spectrum(y):
    # Real input: the half spectrum of rfft, mirrored into the whole N bins.
    x = np.arange(N, dtype=np.float32)
    half = np.abs(scipy.fft.rfft(y)) / np.float32(N)
    return x, np.concatenate([half, half[-2:0:-1]])


def interpolate(y):
    # Four-fold band-limited resampling of the first quarter, as the engine's transform does.
    return scipy.signal.resample(y[: N // 4], N)


def poly_baseline(y):
    # Sixth-order least-squares polynomial in float64, evaluated at every x.
    p = np.polynomial.Polynomial.fit(X.astype(np.float64), y.astype(np.float64), 6)
    return p(X).astype(np.float32)


OPS = [("BM_Smooth", smooth), ("BM_Derivative", derivative),
       ("BM_Integrate", integrate), ("BM_FourierSpectrum", spectrum),
       ("BM_Interpolate", interpolate), ("BM_PolyBaseline", poly_baseline)]


def best_time(fn, repeats=5):
    times = []
    for _ in range(repeats):
        y = Y.copy()
        t0 = time.perf_counter()
        fn(y)
        times.append(time.perf_counter() - t0)
    return statistics.median(times)


def main():
    # With --benchmark_repetitions the JSON holds every repetition and the mean, median,
    # stddev and cv aggregates: the median is the time, the others are not times at all.
    runs, medians = {}, {}
    if len(sys.argv) > 1:
        with open(sys.argv[1]) as f:
            for b in json.load(f)["benchmarks"]:
                scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
                name = b.get("run_name", b["name"]).split("/")[0]
                if b.get("run_type") == "aggregate":
                    if b.get("aggregate_name") == "median":
                        medians[name] = b["real_time"] * scale
                else:
                    runs.setdefault(name, []).append(b["real_time"] * scale)
    ours = {name: statistics.median(times) for name, times in runs.items()}
    ours.update(medians)
    print("%-20s %12s %12s %8s" % ("operation", "ours [ms]", "numpy [ms]", "ratio"))
    for name, fn in OPS:
        ref = best_time(fn)
        if name in ours:
            print("%-20s %12.1f %12.1f %8.2f" % (name, ours[name] * 1e3, ref * 1e3, ours[name] / ref))
        else:
            print("%-20s %12s %12.1f" % (name, "-", ref * 1e3))


if __name__ == "__main__":
    main()
