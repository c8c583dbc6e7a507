#!/bin/sh
# The C++ sources as .clang-format lays them out: lists every file that differs, and fails then.
# Without clang-format the check is skipped (status 77), but not on CI, which installs it.
cd "$(dirname "$0")/.." || exit 1
if ! command -v clang-format >/dev/null; then
  [ -n "${CI:-}" ] && { echo "clang-format is missing on CI, which installs it"; exit 1; }
  echo "clang-format is not installed: the layout is not checked"
  exit 77
fi
differ=0
for file in $(find src tests bench -name '*.cpp' -o -name '*.h' | sort); do
  if ! clang-format --dry-run --Werror "$file" 2>/dev/null; then
    echo "$file differs from its layout: clang-format -i $file"
    differ=1
  fi
done
exit $differ
