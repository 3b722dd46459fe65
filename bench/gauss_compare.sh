#!/bin/sh
# CPU time of the Gauss band-group fit alone against cfityk's fit of the same data from the same start
# values, at 10,001 and 100,001 points (bench_gauss):
#   bench/gauss_compare.sh [build dir] [repetitions]
# cfityk runs twice: at its defaults, where its Levenberg-Marquardt fit, unless the WSSR stops changing
# first, stops only once lambda exceeds 1e15 (an end-game of evaluations that no longer change the
# WSSR; whether it comes and how long it lasts flips with noise in the last digit of the data), and
# matched, with `set lm_max_lambda = 10`, which ends at the same WSSR and position without that
# end-game. The repetitions of all measurements run interleaved in random order, so that ours and the
# peer's meet the same load on a shared machine. Per size the table gives each fit's median time, its
# work (our trial steps, and the evaluations of the model with derivatives over the data on both
# sides), its end position and WSSR (every point weighing 1) and what stopped the peer (its lambda
# limit, or a WSSR that no longer changes), then the ratio of the medians (cfityk's time over ours:
# above 1 ours is faster) with the lowest and highest ratio of the repetitions taken pairwise, at the
# defaults and matched. The machine's load and its transparent huge page settings are printed with it.
# Needs cfityk (bench/install-peers).
set -eu
build=${1:-build}
reps=${2:-9}
bench="$build/bin/bench_gauss"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target bench_gauss)" >&2; exit 2; }
[ -x /usr/bin/cfityk ] || { echo "the peer is cfityk: run bench/install-peers (Debian's fityk)" >&2; exit 2; }
echo "load before: $(uptime)"
for f in enabled defrag; do
  echo "transparent_hugepage/$f: $(cat /sys/kernel/mm/transparent_hugepage/$f 2>/dev/null || echo unknown)"
done
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_filter='^BM_(GaussFitIterate|CfitykFit|CfitykFitMatched)/' --benchmark_repetitions="$reps" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.5 \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
echo "load after:  $(uptime)"
python3 - "$out" <<'PYEOF'
import json, statistics, sys

runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    name, points = b["run_name"].split("/")[:2]
    if b.get("error_occurred"):
        sys.exit("%s/%s: %s" % (name, points, b.get("error_message")))
    runs.setdefault((name, int(points)), []).append(b)

fits = (("ours", "BM_GaussFitIterate"), ("cfityk defaults", "BM_CfitykFit"),
        ("cfityk matched", "BM_CfitykFitMatched"))
for points in sorted({p for _, p in runs}):
    got = {label: runs.get((name, points), []) for label, name in fits}
    if not all(got.values()):
        continue
    print("\n%d points" % points)
    print("  %-16s %10s %6s %12s %18s %16s  %s" % ("fit", "median ms", "steps", "evaluations", "end position",
                                                 "WSSR", "stopped"))
    for label, _ in fits:
        last = got[label][-1]
        steps = "%d" % last["steps"] if "steps" in last else "-"
        stop = {None: "", 1: "lambda limit", 0: "WSSR unchanged"}[last.get("lambda_stop")]
        print(("  %-16s %10.3f %6s %12d %18.6f %16.10g  %s" % (
            label, statistics.median(r["real_time"] for r in got[label]), steps, last["evaluations"],
            last["position"], last["wssr"], stop)).rstrip())
    t_ours = [r["real_time"] for r in got["ours"]]
    for label in ("cfityk defaults", "cfityk matched"):
        t_peer = [r["real_time"] for r in got[label]]
        pairs = [p / o for o, p in zip(t_ours, t_peer)]
        print("  ratio %s / ours: %.2f (pairs %.2f-%.2f)" % (
            label, statistics.median(t_peer) / statistics.median(t_ours), min(pairs), max(pairs)))
PYEOF
