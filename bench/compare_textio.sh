#!/usr/bin/env bash
# Text export and import of a 1,000,000-point CV: VNK's listing writer and importer, then
# numpy's savetxt and loadtxt on the same potentials and currents in the same run, in MB/s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VNK_BUILD_DIR:-$root/build}
"$build/bench/vnk_textio_bench" --benchmark_counters_tabular=true
py=python3
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import numpy' 2>/dev/null; then py=$candidate; break; fi
done
"$py" - <<'PY'
import os, time, numpy as np
n = 1000000
i = np.arange(n)
e = np.where(i < n // 2, 0.5 - 2e-6 * i, -0.5 + 2e-6 * (i - n // 2)).astype(np.float32)
y = (1e-5 * np.exp(-e.astype(np.float64) ** 2 / 0.01) + 1e-7 * np.sin(i * 0.001)).astype(np.float32)
path = "/tmp/vnk_textio_numpy.txt"
data = np.column_stack([e, y])
t = time.perf_counter()
np.savetxt(path, data, fmt=["%.3f", "%.3e"], delimiter=", ", newline="\r\n")
w = time.perf_counter() - t
size = os.path.getsize(path) / 1e6
t = time.perf_counter()
back = np.loadtxt(path, delimiter=",", dtype=np.float32)
r = time.perf_counter() - t
print(f"numpy.savetxt: {size / w:8.1f} MB/s ({w * 1000:.0f} ms, {size:.1f} MB)")
print(f"numpy.loadtxt: {size / r:8.1f} MB/s ({r * 1000:.0f} ms, {back.shape[0]} rows)")
os.remove(path)
PY
