#!/usr/bin/env bash
# The cost of one KESTREL run on a 200-area board, beside a plain C program that does the same file work
# the simple way (bench/baseline.c, stdio, -O2), linked statically as KESTREL is and dynamically.
#
#   1. instructions executed by a whole run, counted by callgrind, standard output redirected to a file
#   2. system calls of the run (strace -f -c)
#   3. peak resident memory of the run, as the kernel reports it to /usr/bin/time (the lowest of 15
#      runs, the programs taking turns); and, exactly, what is resident as the program exits (stopped there by gdb), split into the
#      program's own anonymous memory (heap, stack, data) and the pages of the program file
#   4. bytes sent to a terminal (a pseudo-terminal made by script(1)), in all and per area
#   5. wall time over several runs, median (noisy; for information)
#
# It judges nothing and fails only when it cannot measure; the budgets are printed beside the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh valgrind strace gdb /usr/bin/time:time script:bsdutils >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target kestrel >/dev/null
kestrel=$root/build/release/kestrel

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/baseline" bench/baseline.c
cc -O2 -static -o "$work/baseline-static" bench/baseline.c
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
# The lowest of 15 runs of each program, the three taking turns, so that each meets the machine and the
# page cache as the others do: the kernel's count jumps with both.
peaks_kib() {
  rm -f "$work"/peak-*.txt
  for _ in $(seq 15); do
    local n=0
    for program in "$@"; do
      n=$((n + 1))
      /usr/bin/time -a -o "$work/peak-$n.txt" -f %M "$program" >/dev/null
    done
  done
  for n in $(seq $#); do sort -n "$work/peak-$n.txt" | head -n 1; done | paste -sd ' '
}
# "anonymous file" KiB resident at the entry of exit_group, when everything the run used is still mapped.
resident_kib() {
  gdb -q -batch -ex 'catch syscall exit_group' -ex run \
    -ex 'python print(open("/proc/%d/smaps_rollup" % gdb.selected_inferior().pid).read())' \
    --args "$1" </dev/null 2>/dev/null >"$work/rollup.txt"
  awk '$1 == "Rss:" { rss = $2 } $1 == "Anonymous:" { anon = $2 } END { print anon, rss - anon }' "$work/rollup.txt"
}
system_calls() {
  strace -f -c -o "$work/strace.txt" "$1" >/dev/null
  awk '$NF == "total" { print $(NF - 1) ~ /^[0-9]+$/ && $(NF - 2) ~ /^[0-9]+$/ ? $(NF - 2) : $(NF - 1) }' "$work/strace.txt"
}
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
s_instr=$(instructions "$work/baseline-static")
b_instr=$(instructions "$work/baseline")
k_calls=$(system_calls "$kestrel")
s_calls=$(system_calls "$work/baseline-static")
b_calls=$(system_calls "$work/baseline")
read -r k_peak s_peak b_peak < <(peaks_kib "$kestrel" "$work/baseline-static" "$work/baseline")
read -r k_anon k_file < <(resident_kib "$kestrel")
read -r s_anon s_file < <(resident_kib "$work/baseline-static")
read -r b_anon b_file < <(resident_kib "$work/baseline")
terminal_bytes=$(script -qfc "$kestrel" /dev/null </dev/null | wc -c)
areas=$(( $(wc -l <"$work/board/FLSEARCH.CTL") - 6 ))
k_wall=$(median_us "$kestrel")
s_wall=$(median_us "$work/baseline-static")
b_wall=$(median_us "$work/baseline")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "KESTREL benchmark, $areas areas, $(date -u +%Y-%m-%d), $(uname -m)"
echo "binary: $(file -b "$kestrel" | cut -d, -f1-2 | sed 's/, / /')$(ldd "$kestrel" >/dev/null 2>&1 && echo ', dynamic' || echo ', static')"
row() { printf '%-30s %10s %12s %13s %13s\n' "$@"; }
row "" "kestrel" "C, static" "C, dynamic" "vs static"
row "instructions (callgrind)" "$k_instr" "$s_instr" "$b_instr" "$(ratio "$k_instr" "$s_instr")"
row "system calls (strace -f -c)" "$k_calls" "$s_calls" "$b_calls" "$(ratio "$k_calls" "$s_calls")"
row "peak resident memory (KiB)" "$k_peak" "$s_peak" "$b_peak" "$(ratio "$k_peak" "$s_peak")"
row "resident at exit, exact (KiB)" "$((k_anon + k_file))" "$((s_anon + s_file))" "$((b_anon + b_file))" \
  "$(ratio $((k_anon + k_file)) $((s_anon + s_file)))"
row "  anonymous: heap, stack, data" "$k_anon" "$s_anon" "$b_anon" "$(ratio "$k_anon" "$s_anon")"
row "  pages of program files" "$k_file" "$s_file" "$b_file" "$(ratio "$k_file" "$s_file")"
row "bytes sent to a terminal" "$terminal_bytes" "-" "-" "-"
row "  per area" "$((terminal_bytes / areas))" "-" "-" "-"
row "wall time, median of 21 (us)" "$k_wall" "$s_wall" "$b_wall" "$(ratio "$k_wall" "$s_wall")"
echo "budgets: instructions <= 0.50 x the static C program's; system calls <= 1.25 x and peak resident"
echo "         memory <= 1.15 x the static C program's"

# The DOS program: its speed in DOSBox beside a plain DOS program, its size and its memory.
echo
bash "$root/bench/dos_run.sh"
