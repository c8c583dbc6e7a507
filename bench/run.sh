#!/usr/bin/env bash
# The cost of one KESTREL run on a 200-area board, beside a plain C program that does the same file work
# the simple way (bench/baseline.c, stdio, -O2, linked the ordinary dynamic way).
#
#   1. instructions executed by a whole run, counted by callgrind, standard output redirected to a file
#   2. peak resident memory of the run
#   3. bytes sent to a terminal (a pseudo-terminal made by script(1)), in all and per area
#   4. wall time over several runs, median (noisy; for information)
#
# It judges nothing and fails only when it cannot measure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh valgrind /usr/bin/time:time script:bsdutils >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target kestrel >/dev/null
kestrel=$root/build/release/kestrel

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/baseline" bench/baseline.c
cc -O2 -o "$work/make_board" bench/make_board.c
mkdir "$work/board"
"$work/make_board" "$work/board/FILES.RA"
export RA=$work/board/
unset COMSPEC
cd "$work/board"

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$1" >"$work/out.txt" 2>"$work/valgrind.txt"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind.txt"
}
peak_kib() { /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n 1; }
median_us() {
  local runs=()
  for _ in $(seq 21); do
    local start end
    start=$(date +%s%N)
    "$1" >/dev/null
    end=$(date +%s%N)
    runs+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 11p
}

k_instr=$(instructions "$kestrel")
b_instr=$(instructions "$work/baseline")
k_peak=$(peak_kib "$kestrel")
b_peak=$(peak_kib "$work/baseline")
terminal_bytes=$(script -qfc "$kestrel" /dev/null </dev/null | wc -c)
areas=$(( $(wc -l <"$work/board/FLSEARCH.CTL") - 6 ))
k_wall=$(median_us "$kestrel")
b_wall=$(median_us "$work/baseline")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "KESTREL benchmark, $areas areas, $(date -u +%Y-%m-%d), $(uname -m)"
echo "binary: $(file -b "$kestrel" | cut -d, -f1-2 | sed 's/, / /')$(ldd "$kestrel" >/dev/null 2>&1 && echo ', dynamic' || echo ', static')"
printf '%-34s %14s %14s %8s\n' "" "kestrel" "C baseline" "ratio"
printf '%-34s %14s %14s %8s\n' "instructions (callgrind)" "$k_instr" "$b_instr" "$(ratio "$k_instr" "$b_instr")"
printf '%-34s %14s %14s %8s\n' "peak resident memory (KiB)" "$k_peak" "$b_peak" "$(ratio "$k_peak" "$b_peak")"
printf '%-34s %14s %14s %8s\n' "bytes sent to a terminal" "$terminal_bytes" "-" "-"
printf '%-34s %14s %14s %8s\n' "  per area" "$((terminal_bytes / areas))" "-" "-"
printf '%-34s %14s %14s %8s\n' "wall time, median of 21 (us)" "$k_wall" "$b_wall" "$(ratio "$k_wall" "$b_wall")"
echo "budget: instructions <= 1.00 x baseline, memory <= 4096 KiB, terminal <= 16384 bytes"
