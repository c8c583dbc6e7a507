#!/usr/bin/env bash
# Makes doc/dos-picture.png, the picture the README shows: KESTREL.EXE converts the example board in
# DOSBox (headless), started by RUNNER.EXE, the DOS test program, which writes the screen's cells as
# the run left them, and scripts/render_screen.py draws them with a VGA console font.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh dosbox python3 /usr/share/consolefonts/Uni2-VGA16.psf.gz:console-setup-linux
cmake --workflow --preset dos
cmake --preset release
cmake --build --preset release --target example_board
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c/BOARD" "$work/home"
cp build/dos/KESTREL.EXE build/dos/RUNNER.EXE "$work/c/"
cp build/release/example-board/FILES.RA "$work/c/BOARD/"
printf '@ECHO OFF\r\nSET RA=C:\\BOARD\\\r\nRUNNER.EXE\r\n' >"$work/c/RUN.BAT"
cat >"$work/dosbox.conf" <<CONF
[sdl]
output=surface
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[autoexec]
mount c "$work/c"
c:
call RUN.BAT
exit
CONF
HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf "$work/dosbox.conf" -noconsole \
  >"$work/dosbox.log" 2>&1
python3 scripts/render_screen.py "$work/c/SCREEN.BIN" /usr/share/consolefonts/Uni2-VGA16.psf.gz doc/dos-picture.png
echo "made $(pwd)/doc/dos-picture.png"
