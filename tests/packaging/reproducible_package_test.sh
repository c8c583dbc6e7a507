#!/usr/bin/env bash
# One commit gives the same packages on every machine: the sources copied to another place (as a
# second clone would be) make every package of dist/ again, byte for byte, with another umask (077),
# another time zone (Pacific/Kiritimati, 14 hours ahead of UTC), another locale and another clock time.
set -euo pipefail
dist=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/elsewhere"
(cd "$source" && git ls-files -z | xargs -0 cp --parents -t "$root/elsewhere")
cp -a "$source/.git" "$root/elsewhere/.git"  # for the last commit's time
(cd "$root/elsewhere" && umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  bash scripts/package.sh >"$root/package.log" 2>&1) || { tail -n 40 "$root/package.log"; exit 1; }
passed=0 failed=0
for package in "$dist"/*; do
  name=$(basename "$package")
  if cmp -s "$package" "$root/elsewhere/dist/$name"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name differs when made from another copy of the sources"
    case $name in
      *.deb) diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$root/elsewhere/dist/$name") || true ;;
      *) diff <(zipinfo -v "$package") <(zipinfo -v "$root/elsewhere/dist/$name") | head -n 40 || true ;;
    esac
  fi
done
[ "$(ls "$root/elsewhere/dist" | wc -l)" = "$(ls "$dist" | wc -l)" ] || { echo "FAILED: another set of packages"; failed=$((failed + 1)); }
echo "reproducible packages: $passed passed, $failed failed"
[ "$failed" = 0 ]
