#!/usr/bin/env bash
# Runs the data-processing benchmark and the numpy/scipy reference on the same signal and
# prints our time over theirs for each operation. Build first (bash scripts/build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VNK_BUILD_DIR:-$root/build}
out=$(mktemp --suffix=.json)
trap 'rm -f "$out"' EXIT
"$build/bench/vnk_dataproc_bench" --benchmark_out="$out" --benchmark_out_format=json "$@"
py=python3
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import numpy, scipy' 2>/dev/null; then py=$candidate; break; fi
done
"$py" "$root/bench/dataproc_reference.py" "$out"
