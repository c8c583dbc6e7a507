#!/usr/bin/env bash
# The DOS program's cost: KESTREL.EXE converting a 200-area board in DOSBox (core=normal, a 386 at a
# fixed count of cycles a millisecond, 1500 for a 386SX-16 and 3000), beside bench/dos/plain.cpp, the
# floor: a plain DOS program that does the same work as tightly as it can be done, built the same way;
# each timed by bench/dos/timer.cpp (BIOS ticks and the timer chip's counter), with output to the screen
# and to a file, the median of three runs in one DOSBox session. Both programs' control files and
# redirected texts are compared byte for byte in every round. Then KESTREL.EXE's size on disk, the
# memory it holds while it runs (from its MZ header), what it needed of its heap and stack
# (KESTRELM.EXE, built to tell), and where its time goes (KESTRELP.EXE, built with a sampling profiler).
#
# It judges nothing and fails only when it cannot measure, or when the two programs' outputs differ;
# the targets are printed beside the figures.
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
    lines+="COPY OUT.TXT $program.OUT > NUL\r\nCOPY BOARD\\\\FLSEARCH.CTL $program.CTL > NUL\r\n"
  done
  rm -f "$work/c/TIME.TXT"
  dosbox_run "$cycles" "$(printf "SET RA=C:\\\\BOARD\\\\\r\n$lines")"
  tr -d '\r' <"$work/c/TIME.TXT" >"$work/times.txt"
  [ "$(wc -l <"$work/times.txt")" -eq 12 ] || { echo "the DOS runs did not all end: $work/times.txt" >&2; exit 1; }
  # The same work or no figure: both programs' control files and redirected texts, byte for byte.
  for kind in CTL OUT; do
    cmp -s "$work/c/KESTREL.$kind" "$work/c/PLAIN.$kind" ||
      { echo "PLAIN.EXE's $kind is not KESTREL.EXE's at $cycles cycles: the ratios would mean nothing" >&2; exit 1; }
  done
}

ms_per_area() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 / 200 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "KESTREL.EXE in DOSBox, 200 areas, $(date -u +%Y-%m-%d): ms per area, the median of 3 runs"
printf '%-20s %-8s %8s %8s %14s %20s\n' "cycles" "output" "KESTREL" "floor" "KESTREL/floor" "KESTREL, 200 areas"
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
echo "target: KESTREL <= 1.25 x the floor, to the screen and to a file"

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

# Where the time goes: KESTRELP.EXE (KESTREL.EXE with a sampling profiler, bench/dos/profile_report.cpp)
# run 5 times each way at 3000 cycles; each sample is named by the function of KESTREL's own code it
# fell in (by the symbols of its link), or "outside" (DOS, the BIOS, the interpreter); and the run's
# own INT 21h and INT 10h calls are counted.
cp "$dos/KESTRELP.EXE" "$dos/PLAINP.EXE" "$work/c/"
nm -n --defined-only "$dos/bench/dos/kestrel_profiled" | awk '$2 ~ /^[tTwW]$/ { print $1, $3 }' >"$work/symbols.txt"
# The INT 21h and INT 10h calls of the last run in PROFILE.BIN.
calls() { od -An -v -tu2 -w4102 "$work/c/PROFILE.BIN" | tail -n 1 | awk '{ print $2, $3 }'; }
profile() {
  local way=$1 redirect="" lines=""
  [ "$way" = file ] && redirect=" > OUT.TXT"
  rm -f "$work/c/PROFILE.BIN"
  dosbox_run 3000 "$(printf "SET RA=C:\\\\BOARD\\\\\r\nPLAINP.EXE$redirect\r\n")"
  read -r floor_dos floor_video < <(calls)
  for _ in 1 2 3 4 5; do lines+="KESTRELP.EXE$redirect\r\n"; done
  rm -f "$work/c/PROFILE.BIN"
  dosbox_run 3000 "$(printf "SET RA=C:\\\\BOARD\\\\\r\n$lines")"
  read -r dos video < <(calls)
  echo "  a run calls INT 21h $dos times (the floor $floor_dos) and INT 10h $video times (the floor $floor_video)"
  [ -z "${KESTREL_PROFILE_KEEP:-}" ] || cp "$work/c/PROFILE.BIN" "$KESTREL_PROFILE_KEEP-$way.bin"
  od -An -v -tu2 -w4102 "$work/c/PROFILE.BIN" | awk -v symbols="$work/symbols.txt" '
    function hex(text,  value, i) {
      for (i = 1; i <= length(text); ++i) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
      return value
    }
    BEGIN { while ((getline line < symbols) > 0) { split(line, field, " "); at[n] = hex(field[1]); name[n++] = field[2] } }
    { outside += $1; for (b = 4; b <= NF; ++b) bucket[b - 4] += $b }
    END {
      for (b in bucket) {
        if (bucket[b] == 0) continue
        address = b * 16; s = 0
        while (s + 1 < n && at[s + 1] <= address) ++s
        by[name[s]] += bucket[b]; total += bucket[b]
      }
      all = total + outside
      printf "  %5.1f %%  outside the program (DOS, the BIOS, the interpreter)\n", 100 * outside / all
      for (function_name in by) printf "  %5.1f %%  %s\n", 100 * by[function_name] / all, function_name | "sort -rn | head -n 14"
    }' | c++filt
}
for way in screen file; do
  echo "Where KESTREL.EXE's time goes, to the $way, 200 areas at 3000 cycles (samples of 5 runs):"
  profile "$way"
done
