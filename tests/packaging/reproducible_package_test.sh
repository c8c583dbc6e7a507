#!/usr/bin/env bash
# One commit gives the same Debian package on every machine: the sources copied to another place (as a
# second clone would be) build a package byte for byte the same as the one in dist/.
set -euo pipefail
package=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/elsewhere"
(cd "$source" && git ls-files -z | xargs -0 cp --parents -t "$root/elsewhere")
cp -a "$source/.git" "$root/elsewhere/.git"  # for the last commit's time
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
(cd "$root/elsewhere" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null &&
  cd build/release && cpack >/dev/null)
again=$(ls "$root"/elsewhere/build/release/kestrel_*.deb)
if cmp "$package" "$again"; then
  echo "reproducible package: 1 passed, 0 failed"
else
  echo "FAILED: $(basename "$package") differs when built from another copy of the sources"
  diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$again") || true
  echo "reproducible package: 0 passed, 1 failed"
  exit 1
fi
