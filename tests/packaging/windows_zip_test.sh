#!/usr/bin/env bash
# The Windows package: one folder for each Windows, WIN32\ and WIN64\, each with its program (stripped,
# with a version resource), the operator's manual and the licence in CR LF lines of at most 79 columns;
# no DOS program and no FILES.RA, which unzipped in a board's folder would overwrite its own.
set -euo pipefail
zip=$1
version=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
source "$(dirname "$0")/checks.sh"
mkdir "$root/unpacked"
(cd "$root/unpacked" && cmake -E tar xf "$zip")
check "a folder for each Windows, and nothing else" bash -c \
  'diff <(cd "$0" && find . -type f | sort) <(printf "%s\n" ./WIN32/KESTREL.EXE ./WIN32/KESTREL.TXT ./WIN32/LICENSE.TXT \
     ./WIN64/KESTREL.EXE ./WIN64/KESTREL.TXT ./WIN64/LICENSE.TXT | sort)' "$root/unpacked"
check "32-bit program" bash -c 'file "$0" | grep -q "PE32 executable"' "$root/unpacked/WIN32/KESTREL.EXE"
check "64-bit program" bash -c 'file "$0" | grep -q "PE32+ executable"' "$root/unpacked/WIN64/KESTREL.EXE"
for system in WIN32 WIN64; do
  program=$root/unpacked/$system/KESTREL.EXE
  check "$system: no debugging sections" bash -c '! objdump -h "$0" | grep -q "\.debug"' "$program"
  check "$system: stripped of its symbols" bash -c 'objdump -t "$0" | grep -q "no symbols"' "$program"
  check "$system: no link time in its header, so that one commit gives the same program" bash -c \
    'objdump -p "$0" | grep -qE "^Time/Date\s+Thu Jan  1 00:00:00 1970"' "$program"
  for value in ProductName KESTREL FileVersion "$version" FileDescription "RemoteAccess boards"; do
    check "$system: the version resource holds $value" bash -c 'strings -el "$0" | grep -qF -- "$1"' "$program" "$value"
  done
  for text in KESTREL.TXT LICENSE.TXT; do
    check "$system/$text: every line ends in CR LF" bash -c '! grep -qv $'"'"'\r$'"'"' "$0" && test -s "$0"' \
      "$root/unpacked/$system/$text"
    check "$system/$text: no line over 79 columns" bash -c '! tr -d "\r" < "$0" | grep -qE "^.{80,}$"' \
      "$root/unpacked/$system/$text"
  done
done
summary "Windows package"
