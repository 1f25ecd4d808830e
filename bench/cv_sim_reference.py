"""A plain explicit finite-difference simulation of the same 1000-point reversible CV as
cv_sim_bench (A + e = B, Nernstian surface, uniform grid, D 1e-5 cm2/s, 0.1 V/s, 1 mM,
0.25 V to -0.25 V and back in 1 mV steps): the reference any user could write in numpy.
Prints the time per simulation in milliseconds and the cathodic peak current."""
import time

import numpy as np

F, R, T = 96485.3, 8.31451, 298.15
f = F / (R * T)
D, v, C, dE = 1e-5, 0.1, 1e-6, 0.001


def simulate():
    e = np.concatenate([np.arange(0.249, -0.2505, -dE), np.arange(-0.249, 0.2505, dE)])
    dt_point = dE / v
    sub = 20                      # explicit substeps per point (D dt / dx2 = 0.45)
    dt = dt_point / sub
    dx = np.sqrt(D * dt / 0.45)
    n = int(6 * np.sqrt(D * len(e) * dt_point) / dx) + 2
    a = np.ones(n)
    lam = D * dt / dx**2
    i = np.empty(len(e))
    prev = e[0] + dE
    for k, ek in enumerate(e):
        for j in range(sub):               # the potential ramps through the step
            ej = prev + (j + 1) / sub * (ek - prev)
            a[0] = 1.0 / (1.0 + np.exp(-f * ej))
            a[1:-1] += lam * (a[2:] - 2 * a[1:-1] + a[:-2])
        i[k] = F * C * D * (-3 * a[0] + 4 * a[1] - a[2]) / (2 * dx)
        prev = ek
    return i


simulate()
runs = 5
t0 = time.perf_counter()
for _ in range(runs):
    i = simulate()
ms = (time.perf_counter() - t0) / runs * 1000
print(f"numpy explicit reference: {ms:.1f} ms per 1000-point CV, peak {i.max():.4e} A")
