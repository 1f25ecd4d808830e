"""The CV simulation and fit of cv_sim_bench and cv_fit_bench written plainly in numpy/scipy:
an implicit finite-difference CV of A + e = B with Butler-Volmer kinetics at the electrode
(equal D, so one concentration suffices), on a uniform grid and with the same time sub-steps
(eight per 1 mV point), and a Nelder-Mead fit of ko, Eo, alpha and the double-layer
capacitance to the curve of ko 1 cm/s, Eo 0.05 V, alpha 0.5, 2 uF, from starts 35 % off.
Given the benchmark's JSON output, prints each of our times over numpy's."""
import json
import sys
import time

import numpy as np
from scipy.linalg import solve_banded
from scipy.optimize import minimize

F, R, T = 96485.3, 8.31451, 298.15
f = F / (R * T)
D, v, C, dE, sub = 1e-5, 0.1, 1e-6, 0.001, 8
E = np.concatenate([np.arange(0.249, -0.2505, -dE), np.arange(-0.249, 0.2505, dE)])
dt = dE / v / sub
lam = 1.0                                     # D dt / dx2
dx = np.sqrt(D * dt / lam)
n = int(6 * np.sqrt(D * len(E) * dE / v) / dx) + 2


def simulate(ko, eo, alpha, cdl):
    """Current in A of a 1 cm2 electrode (reduction positive), charging current included."""
    o = np.ones(n)
    ab = np.zeros((3, n))
    ab[0, 1:] = -lam
    ab[1, :] = 1 + 2 * lam
    ab[2, :-1] = -lam
    ab[1, -1] = 1.0                           # the bulk stays
    ab[2, -2] = 0.0
    i = np.empty(len(E))
    prev = E[0] + dE
    for k, ek in enumerate(E):
        for j in range(sub):
            ej = prev + (j + 1) / sub * (ek - prev)
            kf = ko * np.exp(-alpha * f * (ej - eo))
            kb = ko * np.exp((1 - alpha) * f * (ej - eo))
            # Flux at the surface: D (o1 - o0) / dx = kf o0 - kb (1 - o0), as a row of the system.
            g = dx / D
            ab[1, 0] = 1 + g * (kf + kb)
            ab[0, 1] = -1.0
            rhs = o.copy()
            rhs[0] = g * kb
            rhs[-1] = 1.0
            o = solve_banded((1, 1), ab, rhs)
        surface = kf * o[0] - kb * (1 - o[0])
        sign = 1.0 if ek < prev else -1.0
        i[k] = F * C * surface + sign * cdl * 1e-6 * v
        prev = ek
    return i


class Converged(Exception):
    def __init__(self, x, nfev):
        self.x, self.nfev = x, nfev


def fit(measured):
    """Stops, as ours does, when the RMS of the normalised curves reaches 1e-7."""
    scale = np.abs(measured).max()
    calls = [0]

    def error(p):
        calls[0] += 1
        ko, eo, alpha, cdl = abs(p[0]), p[1], min(max(p[2], 0.26), 0.74), abs(p[3])
        s = simulate(ko, eo, alpha, cdl)
        e = np.sqrt(np.mean((s / np.abs(s).max() - measured / scale) ** 2))
        if e <= 1e-7:
            raise Converged(np.array(p), calls[0])
        return e

    start = [1.35, 0.05 * 0.65, 0.5 * 1.175, 2.0 * 1.35]
    try:
        return minimize(error, start, method="Nelder-Mead", options={"maxfev": 2000})
    except Converged as c:
        return c


def main():
    t0 = time.perf_counter()
    measured = simulate(1.0, 0.05, 0.5, 2.0)
    sim_ms = (time.perf_counter() - t0) * 1000
    t0 = time.perf_counter()
    result = fit(measured)
    fit_ms = (time.perf_counter() - t0) * 1000
    print(f"numpy: {sim_ms:.1f} ms per 1000-point CV; fit {fit_ms:.0f} ms, {result.nfev} simulations, "
          f"ko {abs(result.x[0]):.4g} Eo {result.x[1]:.4f} alpha {result.x[2]:.3f} Cdl {abs(result.x[3]):.4g}")
    if len(sys.argv) > 1:
        ours = {b["name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
        for name, ref in (("BM_CvSimReversible1000", sim_ms),
                          ("BM_CvFitReversible1000/35/iterations:1", fit_ms)):
            if name in ours:
                print(f"{name:42s} ours {ours[name]:9.1f} ms  numpy {ref:9.1f} ms  ratio {ours[name] / ref:6.3f}")


main()
