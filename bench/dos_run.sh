#!/usr/bin/env bash
# The DOS program's cost: KESTREL.EXE converting a 200-area board in DOSBox (core=normal, a 386 at a
# fixed count of cycles a millisecond, 1500 for a 386SX-16 and 3000), beside bench/dos/plain.cpp, a
# plain DOS program that does the same disk and screen work, built the same way; each timed by
# bench/dos/timer.cpp (BIOS ticks and the timer chip's counter), with output to the screen and to a
# file, the median of three runs. Then KESTREL.EXE's size on disk, the memory it holds while it runs
# (from its MZ header), and what it needed of its heap and stack (KESTRELM.EXE, built to tell).
#
# It judges nothing and fails only when it cannot measure; the targets are printed beside the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh dosbox >/dev/null
cmake --workflow --preset dos >/dev/null
dos=$root/build/dos

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/make_board" bench/make_board.c
mkdir -p "$work/c/BOARD"
"$work/make_board" "$work/c/BOARD/FILES.RA"
cp "$dos/KESTREL.EXE" "$dos/KESTRELM.EXE" "$dos/PLAIN.EXE" "$dos/TIMER.EXE" "$work/c/"

# Runs `lines` (a batch file) in DOSBox at `cycles`, from C:.
dosbox_run() {
  local cycles=$1 lines=$2
  printf '@ECHO OFF\r\n%s' "$lines" >"$work/c/RUN.BAT"
  cat >"$work/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=svga_s3
memsize=4
[cpu]
core=normal
cputype=386
cycles=fixed $cycles
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$work/c"
c:
call RUN.BAT
exit
CONF
  HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 dosbox -conf "$work/dosbox.conf" -noconsole \
    >"$work/dosbox.log" 2>&1
}

median() { sort -n | sed -n 2p; }

# Three runs of each program each way; TIME.TXT gets a line a run.
measure() {
  local cycles=$1 lines=""
  for program in KESTREL PLAIN; do
    for _ in 1 2 3; do lines+="TIMER.EXE $program.EXE\r\n"; done
    for _ in 1 2 3; do lines+="TIMER.EXE $program.EXE > OUT.TXT\r\n"; done
  done
  rm -f "$work/c/TIME.TXT"
  dosbox_run "$cycles" "$(printf "SET RA=C:\\\\BOARD\\\\\r\n$lines")"
  tr -d '\r' <"$work/c/TIME.TXT" >"$work/times.txt"
  [ "$(wc -l <"$work/times.txt")" -eq 12 ] || { echo "the DOS runs did not all end: $work/times.txt" >&2; exit 1; }
}

ms_per_area() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 / 200 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "KESTREL.EXE in DOSBox, 200 areas, $(date -u +%Y-%m-%d): ms per area, the median of 3 runs"
printf '%-20s %-8s %8s %8s %14s %20s\n' "cycles" "output" "KESTREL" "plain" "KESTREL/plain" "KESTREL, 200 areas"
for cycles in 1500 3000; do
  measure "$cycles"
  for way in screen file; do
    offset=$([ "$way" = screen ] && echo 0 || echo 3)
    k=$(sed -n "$((offset + 1)),$((offset + 3))p" "$work/times.txt" | median)
    p=$(sed -n "$((offset + 7)),$((offset + 9))p" "$work/times.txt" | median)
    label=$([ "$cycles" = 1500 ] && echo "1500 (a 386SX-16)" || echo "$cycles")
    printf '%-20s %-8s %8s %8s %14s %20s\n' "$label" "$way" "$(ms_per_area "$k")" "$(ms_per_area "$p")" \
      "$(ratio "$k" "$p")" "$((k / 1000)) ms"
  done
done
echo "target: KESTREL <= 1.50 x the plain program, to the screen and to a file"

# Size and memory: the MZ header's pages, header paragraphs and paragraphs beyond the load module.
read -r last pages header minalloc < <(od -An -tu2 -j2 -N10 "$dos/KESTREL.EXE" | awk '{print $1, $2, $4, $5}')
image=$(( (last == 0 ? pages * 512 : (pages - 1) * 512 + last) - header * 16 ))
rm -f "$work/c/MEM.TXT"
cp "$dos/KESTRELM.EXE" "$work/c/KESTREL.EXE"
dosbox_run max "$(printf 'SET RA=C:\\BOARD\\\r\nKESTREL.EXE > OUT.TXT\r\nSET RA=C:\\MISSING\\\r\nKESTREL.EXE < NUL > OUT.TXT\r\n')"
read -r heap_start heap_peak heap_end deepest stack_top < <(tr -d '\r' <"$work/c/MEM.TXT" | sort | tail -n 1)
h() { echo $((16#$1)); }
echo "KESTREL.EXE: $(stat -c %s "$dos/KESTREL.EXE") bytes on disk (target 30,720);" \
  "$(( (256 + image + minalloc * 16) / 1024 )) KiB of memory while it runs (target 80 KiB, which the link asserts), the interpreter not counted"
echo "  heap: needs $(( $(h "$heap_peak") - $(h "$heap_start") )) of its $(( $(h "$heap_end") - $(h "$heap_start") )) bytes;" \
  "stack: needs $(( $(h "$stack_top") - $(h "$deepest") )) of its $(( $(h "$stack_top") - $(h "$heap_end") )) bytes"
