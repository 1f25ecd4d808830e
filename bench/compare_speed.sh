#!/usr/bin/env bash
# Where users wait, side by side with a peer on this machine, in one run (build first with
# bash scripts/build; needs python3 with matplotlib and an X display or xvfb-run):
#   data files   saving and reading 256 MiB (16M points, two channels with X) against dd
#                writing with fdatasync and reading the cached file; targets 0.7x / 0.5x of dd
#   line plots   1M, 4M and 16M points into 1000 x 750 against matplotlib's default drawing;
#                target at most 0.5x at 16M
#   start-up     to the first window on the emulated instrument against a bare Qt window;
#                target at most 1.5x
# ROUNDS (default 5) sets the rounds whose median is taken.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VNK_BUILD_DIR:-$root/build}
rounds=${ROUNDS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
py=python3
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import matplotlib, numpy' 2>/dev/null; then py=$candidate; break; fi
done
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc -l; }
bench_ms() { # JSON file, benchmark name: the median real time in ms
  "$py" - "$1" "$2" <<'PY'
import json, statistics, sys
def base(b):  # the name with its argument, without the iteration and repetition tags
    return "/".join(p for p in b.get("run_name", b["name"]).split("/") if ":" not in p and p != "real_time")
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if base(b) == sys.argv[2] and b.get("run_type") != "aggregate"]
scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6, "s": 1e3}
print(statistics.median(b["real_time"] * scale[b["time_unit"]] for b in runs))
PY
}
row() { printf '%-34s %12.1f %12.1f %8.2f   %s\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)" "$4"; }
# ---- start-up to the first window against a bare Qt window ----
startup() {
  link="$work/com3"
  "$build/instrument/vnk-instrument" --link "$link" --redox --conc 2.5e-7 >/dev/null 2>&1 &
  local instrument=$!
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  for n in $(seq 12); do export "VNK_COM$n=$work/no-com$n"; done
  export VNK_COM3="$link" HOME="$work/home"
  mkdir -p "$HOME"
  local bare vnk
  bare=$(for _ in $(seq "$rounds"); do "$build/bench/vnk_first_window_probe" "$build/bench/vnk_bare_window"; done | median)
  vnk=$(for _ in $(seq "$rounds"); do "$build/bench/vnk_first_window_probe" "$build/src/vnk" 2>/dev/null; done | median)
  kill "$instrument" 2>/dev/null || true
  row "start-up to the first window" "$vnk" "$bare" "<= 1.5"
}
if [ "${1:-}" = --startup ]; then
  startup
  exit 0
fi

printf '%-34s %12s %12s %8s   %s\n' "what" "ours [ms]" "peer [ms]" "ratio" "target"

# ---- data files against dd ----
export TMPDIR=$work
"$build/bench/vnk_datafile_bench" --benchmark_filter='BM_WriteFileSynced|BM_ReadFile' \
  --benchmark_repetitions="$rounds" --benchmark_out="$work/datafile.json" --benchmark_out_format=json >/dev/null 2>&1
save=$(bench_ms "$work/datafile.json" BM_WriteFileSynced)
read=$(bench_ms "$work/datafile.json" BM_ReadFile)
ddw=$(for _ in $(seq "$rounds"); do t=$(now); dd if=/dev/zero of="$work/dd.bin" bs=1M count=256 conv=fdatasync status=none; echo "$(since "$t") * 1000" | bc -l; done | median)
cat "$work/dd.bin" >/dev/null
ddr=$(for _ in $(seq "$rounds"); do t=$(now); dd if="$work/dd.bin" of=/dev/null bs=1M status=none; echo "$(since "$t") * 1000" | bc -l; done | median)
rm -f "$work/dd.bin"
# Ratios of speeds: dd's time over ours (at least 0.7 and 0.5).
printf '%-34s %12.1f %12.1f %8.2f   %s\n' "save 256 MiB (speed / dd's)" "$save" "$ddw" "$(echo "$ddw / $save" | bc -l)" ">= 0.7"
printf '%-34s %12.1f %12.1f %8.2f   %s\n' "read 256 MiB (speed / dd's)" "$read" "$ddr" "$(echo "$ddr / $read" | bc -l)" ">= 0.5"

# ---- line plots against matplotlib ----
QT_QPA_PLATFORM=offscreen "$build/bench/vnk_graph_bench" --benchmark_filter='BM_PlotLine/' \
  --benchmark_repetitions="$rounds" --benchmark_out="$work/graph.json" --benchmark_out_format=json >/dev/null 2>&1
"$py" "$root/bench/lineplot_reference.py" "$rounds" >"$work/mpl.txt"
while read -r points seconds; do
  ours=$(bench_ms "$work/graph.json" "BM_PlotLine/$points")
  target=""
  [ "$points" = 16777216 ] && target="<= 0.5"
  row "line plot $((points / 1048576))M points (time)" "$ours" "$(echo "$seconds * 1000" | bc -l)" "$target"
done <"$work/mpl.txt"

if [ -n "${DISPLAY:-}" ]; then
  startup
else
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --startup
fi
