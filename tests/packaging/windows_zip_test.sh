#!/usr/bin/env bash
# The Windows zip: both Windows programs and the DOS one, the README as README.TXT with CR LF line ends,
# the example FILES.RA.
set -euo pipefail
zip=$1
board=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
(cd "$root" && cmake -E tar xf "$zip")
check "nothing but the programs, the README and the board" bash -c \
  'diff <(cd "$0" && find . -type f | sort) <(printf "%s\n" ./32-bit/KESTREL.EXE ./64-bit/KESTREL.EXE ./DOS/KESTREL.EXE ./FILES.RA ./README.TXT | sort)' \
  "$root"
check "32-bit program" bash -c 'file "$0" | grep -q "PE32 executable"' "$root/32-bit/KESTREL.EXE"
check "64-bit program" bash -c 'file "$0" | grep -q "PE32+ executable"' "$root/64-bit/KESTREL.EXE"
check "DOS program" bash -c 'file "$0" | grep -q "MS-DOS executable"' "$root/DOS/KESTREL.EXE"
check "the example board" cmp "$board" "$root/FILES.RA"
check "README.TXT" test -s "$root/README.TXT"
check "every line of README.TXT ends in CR LF" bash -c '! grep -qv $'"'"'\r$'"'"' "$0"' "$root/README.TXT"
check "no CR doubled" bash -c '! grep -q $'"'"'\r\r'"'"' "$0"' "$root/README.TXT"
echo "Windows zip: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
