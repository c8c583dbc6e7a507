#!/usr/bin/env bash
# KESTREL.ZIP, the DOS package, unzipped into an empty directory: the layout of a FreeDOS package, every
# name 8.3, every text in CR LF lines of at most 79 columns, the LSM record and FILE_ID.DIZ in their
# forms, the manual naming what --help names, and BIN\KESTREL.EXE run in DOSBox from the unpacked tree
# on the example board, which it converts as the program for this machine does.
set -euo pipefail
zip=$1
program=$2  # the program for this machine, for the control file to compare
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
source "$(dirname "$0")/checks.sh"

check "an 8.3 name" bash -c '[[ "$(basename "$0")" =~ ^[A-Z0-9_]{1,8}\.ZIP$ ]]' "$zip"
mkdir "$root/unpacked"
(cd "$root/unpacked" && cmake -E tar xf "$zip")
tree=$root/unpacked
check "the layout of a FreeDOS package, and nothing at the root but FILE_ID.DIZ" bash -c \
  'diff <(cd "$0" && find . -type f | sort) <(printf "%s\n" ./APPINFO/KESTREL.LSM ./BIN/KESTREL.EXE \
     ./DOC/KESTREL/KESTREL.TXT ./DOC/KESTREL/LICENSE.TXT ./DOC/KESTREL/EXAMPLE/FILES.RA \
     ./DOC/KESTREL/EXAMPLE/AREAS.TXT ./FILE_ID.DIZ | sort)' "$tree"
while IFS= read -r -d '' path; do
  part=$(basename "$path")
  check "8.3 name: ${path#"$tree"/}" bash -c '[[ "$0" =~ ^[A-Z0-9_$~!#%\&-]{1,8}(\.[A-Z0-9_$~!#%\&-]{1,3})?$ ]]' "$part"
done < <(find "$tree" -mindepth 1 -print0)
for text in APPINFO/KESTREL.LSM DOC/KESTREL/KESTREL.TXT DOC/KESTREL/LICENSE.TXT DOC/KESTREL/EXAMPLE/AREAS.TXT \
  FILE_ID.DIZ; do
  check "$text: every line ends in CR LF" bash -c '! grep -qv $'"'"'\r$'"'"' "$0" && test -s "$0"' "$tree/$text"
  check "$text: no line over 79 columns" bash -c '! tr -d "\r" < "$0" | grep -qE "^.{80,}$"' "$tree/$text"
done
check "FILE_ID.DIZ: at most 10 lines" bash -c '[ "$(wc -l < "$0")" -le 10 ]' "$tree/FILE_ID.DIZ"
check "FILE_ID.DIZ: at most 45 columns" bash -c '! tr -d "\r" < "$0" | grep -qE "^.{46,}$"' "$tree/FILE_ID.DIZ"
lsm=$(tr -d '\r' < "$tree/APPINFO/KESTREL.LSM")
check "the LSM record begins with Begin3" bash -c '[ "$(head -n 1 <<<"$0")" = Begin3 ]' "$lsm"
check "the LSM record ends with End" bash -c '[ "$(tail -n 1 <<<"$0")" = End ]' "$lsm"
for field in Title Version Entered-date Description Keywords Author Maintained-by Platforms Copying-policy; do
  check "the LSM record has $field" grep -qE "^$field: +[^ ]" <<<"$lsm"
done
check "the LSM record's version is the program's" grep -qF "Version:        $("$program" --version | head -n 1 | cut -d' ' -f2)" <<<"$lsm"
check "DOS program" bash -c 'file "$0" | grep -q "MS-DOS executable"' "$tree/BIN/KESTREL.EXE"
manual=$(tr -d '\r' < "$tree/DOC/KESTREL/KESTREL.TXT")
for word in 'SET RA=C:\RA\' COMSPEC FILES.RA FLSEARCH.CTL 'TEMP$$$$' ERRORLEVEL 'IF ERRORLEVEL' '< NUL' 386 '80 KiB'; do
  check "the manual names $word" grep -qF -- "$word" <<<"$manual"
done
for status in 0 1 2; do
  check "the manual gives ERRORLEVEL $status" grep -qE "^  $status  [a-z]" <<<"$manual"
done

# The unpacked program, run in DOSBox on the example board where the package puts it.
home=$root/home
mkdir "$home"
cp "$tree/DOC/KESTREL/EXAMPLE/FILES.RA" "$root/FILES.RA"
printf '%s\n' '[sdl]' 'output=surface' '[cpu]' 'core=normal' 'cycles=max' '[mixer]' 'nosound=true' '[autoexec]' \
  "mount C \"$tree\"" 'C:' 'SET RA=C:\DOC\KESTREL\EXAMPLE\' 'C:\BIN\KESTREL.EXE < NUL > C:\OUT.TXT' 'exit' >"$home/dosbox.conf"
HOME=$home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf "$home/dosbox.conf" -noconsole \
  >"$home/dosbox.log" 2>&1 || true
mkdir "$root/here"
cp "$root/FILES.RA" "$root/here/FILES.RA"
(cd "$root/here" && RA="$root/here/" "$program" </dev/null >/dev/null) || true
check "the unpacked program converts the example board" cmp "$root/here/FLSEARCH.CTL" \
  "$tree/DOC/KESTREL/EXAMPLE/FLSEARCH.CTL"
check "and reports completion" grep -q "Conversion complete" "$tree/OUT.TXT"

# The manual's nightly batch file, as it stands, from the package unzipped into C:\ with a board in
# C:\RA\ and nothing on PATH.
mkdir "$tree/RA"
cp "$root/FILES.RA" "$tree/RA/FILES.RA"
sed -n '/^    @ECHO OFF/,/^    :END/p' <<<"$manual" | sed 's/^    //; s/$/\r/' >"$tree/NIGHTLY.BAT"
check "the manual holds its batch file" grep -q "KESTREL" "$tree/NIGHTLY.BAT"
printf '%s\n' '[sdl]' 'output=surface' '[cpu]' 'core=normal' 'cycles=max' '[mixer]' 'nosound=true' '[autoexec]' \
  "mount C \"$tree\"" 'C:' 'CALL NIGHTLY.BAT' 'exit' >"$home/dosbox.conf"
HOME=$home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf "$home/dosbox.conf" -noconsole \
  >"$home/dosbox.log" 2>&1 || true
check "the manual's batch file converts the board" cmp "$tree/RA/FLSEARCH.CTL" "$tree/DOC/KESTREL/EXAMPLE/FLSEARCH.CTL"
check "and logs the run" grep -q "Conversion complete" "$tree/RA/KESTREL.LOG"

summary "DOS package"
