#!/usr/bin/env bash
# The README's failure table is the one doc/failures.txt makes (doc/failure_table.py markdown), so that
# the README, the manual page and the manuals say the same. To mend the README, put the script's output
# between its two markers.
cd "$(dirname "$0")/.." || exit 1
readme=$(sed -n '/^<!-- the failure table, from doc\/failures.txt/,/^<!-- end of the failure table -->/p' README.md |
  sed '1d;$d')
made=$(python3 doc/failure_table.py markdown) || exit 1
if [ "$readme" = "$made" ]; then
  echo "README's failure table: 1 passed, 0 failed"
else
  echo "README's failure table differs from doc/failures.txt's:"
  printf '%s\n' "$made" | diff <(printf '%s\n' "$readme") - 2>/dev/null || printf '%s\n' "$made"
  exit 1
fi
