#!/usr/bin/env bash
# Whole-process comparison of every binary reader with its floor (bench/reader_floors.h: the reader's own
# way of having the file's bytes and its lists, the same mapping, reservation and page advice, and the one
# pass that turns the values into the doubles the records hold) on files of about 100 MB, in paired
# rounds: each round runs fread, the floor and the reader on the same file back to back (in rotating
# order), so all meet the same load of a shared machine. Reports the median times (ms, CPU time unless
# VX_BENCH_CLOCK=wall; fread only for scale) and the median (quartiles) of the per-round ratios
# reader time / floor time: 1.0 when the reader does no more than its floor, never below it but by noise.
# The machine's load and its huge-page settings, which move the figures, are printed before and after.
#   bench/binary_readers_vs_floor.sh [build folder, default build] [rounds, default 11] [format...]
# Formats: rvx spc sp-old sp-block scn jws jws4096 jws-flat procspec spe (default all).
set -euo pipefail
build=${1:-build}
rounds=${2:-11}
shift $(($# < 2 ? $# : 2))
wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(rvx spc sp-old sp-block scn jws jws4096 jws-flat procspec spe)
instruments="$build/bin/bench_instruments_read_whole_file"
exchange="$build/bin/bench_read_whole_file"
for t in "$instruments" "$exchange"; do
    [ -x "$t" ] || { echo "build $t first (cmake --build $build --target $(basename "$t"))" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VAROLUX32_REGISTRY_DIR="$work/registry"  # the SPC library is registered once, as on a user's machine

settings() {
    echo "clock: ${VX_BENCH_CLOCK:-cpu}  load: $(cut -d' ' -f1-3 /proc/loadavg)  THP enabled: $(cat /sys/kernel/mm/transparent_hugepage/enabled)" \
         " defrag: $(cat /sys/kernel/mm/transparent_hugepage/defrag)"
}

# The time of one process in ns: its CPU time (user + system) by default, as the machine is shared and
# a process that waits for a core would count the waiting; VX_BENCH_CLOCK=wall takes the wall time.
ns() {  # tool mode file
    local TIMEFORMAT='%R %U %S' t
    t=$({ time "$1" "$2" "$3" >/dev/null || { echo "$1 $2 $3 failed" >&2; exit 1; }; } 2>&1) || exit 1
    if [ "${VX_BENCH_CLOCK:-cpu}" = wall ]; then awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.0f", a[1] * 1e9 }'
    else awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.0f", (a[2] + a[3]) * 1e9 }'; fi
}

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

ratio() {  # per-round ratios: median (quartiles)
    sort -g | awk '{ a[NR] = $1 } END {
        printf "%.2f (%.2f-%.2f)", a[int((NR + 1) / 2)], a[int((NR + 3) / 4)], a[int((3 * NR + 1) / 4)] }'
}

paired() {  # tool format file
    local tool=$1 format=$2 file=$3 reads=() floors=() ours=() ratios=()
    ns "$tool" "floor-$format" "$file" >/dev/null
    ns "$tool" "$format" "$file" >/dev/null  # warm the page cache and the code
    for ((i = 0; i < rounds; i++)); do
        local b f r
        case $((i % 3)) in
        0) b=$(ns "$tool" fread "$file"); f=$(ns "$tool" "floor-$format" "$file"); r=$(ns "$tool" "$format" "$file") ;;
        1) r=$(ns "$tool" "$format" "$file"); b=$(ns "$tool" fread "$file"); f=$(ns "$tool" "floor-$format" "$file") ;;
        *) f=$(ns "$tool" "floor-$format" "$file"); r=$(ns "$tool" "$format" "$file"); b=$(ns "$tool" fread "$file") ;;
        esac
        reads+=("$b"); floors+=("$f"); ours+=("$r")
        ratios+=("$(awk -v f="$f" -v r="$r" 'BEGIN { printf "%.4f", (f > 0 ? r / f : 0) }')")
    done
    awk -v l="$format" -v b="$(stat -c %s "$file")" -v t="$(printf '%s\n' "${reads[@]}" | median)" \
        -v f="$(printf '%s\n' "${floors[@]}" | median)" -v r="$(printf '%s\n' "${ours[@]}" | median)" \
        -v q="$(printf '%s\n' "${ratios[@]}" | ratio)" 'BEGIN {
        printf "%-9s %6.1f MB  fread %6.1f  floor %6.1f  reader %6.1f ms  reader/floor %s\n", l, b / 1e6, t / 1e6, f / 1e6, r / 1e6, q }'
}

settings
for format in "${wanted[@]}"; do
    case $format in
    rvx | spc) tool=$exchange; "$tool" "make-$format" "$work/sample.$format" ;;
    *) tool=$instruments; "$tool" "make-$format" "$work/sample.$format" ;;
    esac
    paired "$tool" "$format" "$work/sample.$format"
    rm -f "$work/sample.$format"
done
settings
