#!/usr/bin/env bash
# Runs the CV simulation and fit benchmarks and their numpy/scipy reference on the same case
# and prints our time over theirs. Build first (bash scripts/build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VNK_BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/vnk_cv_sim_bench" --benchmark_filter=Reversible --benchmark_out="$work/sim.json" \
  --benchmark_out_format=json >/dev/null
"$build/bench/vnk_cv_fit_bench" --benchmark_filter=Reversible1000/35 --benchmark_out="$work/fit.json" \
  --benchmark_out_format=json >/dev/null
python3 - "$work/sim.json" "$work/fit.json" >"$work/ours.json" <<'PY'
import json, sys
print(json.dumps({"benchmarks": sum((json.load(open(p))["benchmarks"] for p in sys.argv[1:]), [])}))
PY
py=python3
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import numpy, scipy' 2>/dev/null; then py=$candidate; break; fi
done
"$py" "$root/bench/cv_fit_reference.py" "$work/ours.json"
