#!/usr/bin/env bash
# The amd64 package, installed into a scratch root with dpkg -x: its fields, its files, lintian's
# verdict, its program on the example board, its manual page, and the manual page and --help naming
# the same things.
set -euo pipefail
package=$1
board=$2  # the example board's FILES.RA
version=$3  # the project's version, as the build writes it
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
source "$(dirname "$0")/checks.sh"

info=$(dpkg-deb -I "$package")
for field in 'Package: kestrel' "Version: $version" 'Architecture: amd64' 'Section: utils' 'Priority: optional' \
  'Maintainer: The KESTREL developers' 'Description: file-area control file maker for RemoteAccess boards'; do
  check "field $field" grep -qF "$field" <<<"$info"
done
check "no dependency" bash -c '! grep -q "^ *Depends:" <<<"$0"' "$info"

dpkg -x "$package" "$root"
for file in usr/bin/kestrel usr/share/man/man1/kestrel.1.gz usr/share/doc/kestrel/copyright \
  usr/share/doc/kestrel/changelog.Debian.gz usr/share/doc/kestrel/README.md.gz \
  usr/share/doc/kestrel/examples/areas.txt usr/share/doc/kestrel/examples/FILES.RA \
  usr/share/lintian/overrides/kestrel; do
  check "installs $file" test -f "$root/$file"
done
check "the program is stripped" bash -c '! file "$0" | grep -q "not stripped"' "$root/usr/bin/kestrel"
check "the program is static" bash -c 'file "$0" | grep -q "statically linked"' "$root/usr/bin/kestrel"
check "the program has no .comment section" bash -c '! readelf -S "$0" | grep -q "\.comment"' "$root/usr/bin/kestrel"
check "the example FILES.RA is the board's" cmp "$board" "$root/usr/share/doc/kestrel/examples/FILES.RA"
check "lintian, pedantic and with its informational tags, finds nothing not overridden" bash -c \
  '[ -z "$(lintian -I -E --pedantic "$0" 2>&1 | grep -v "running with root privileges")" ]' "$package"

mkdir "$root/board"
cp "$board" "$root/board/FILES.RA"
(cd "$root/board" && RA="$root/board/" "$root/usr/bin/kestrel" >"$root/out.txt" </dev/null)
check "the installed program converts the example board" grep -q "; End of Conversion" "$root/board/FLSEARCH.CTL"
check "and reports completion" grep -q "Conversion complete" "$root/out.txt"

manual=$(man -l "$root/usr/share/man/man1/kestrel.1.gz" 2>/dev/null | col -b)
check "man -l renders the page" grep -q "^NAME" <<<"$manual"
help=$("$root/usr/bin/kestrel" --help)
for word in RA COMSPEC FILES.RA FLSEARCH.CTL 'TEMP$$$$' --version; do
  check "the manual page names $word" grep -qF -- "$word" <<<"$manual"
  check "--help names $word" grep -qF -- "$word" <<<"$help"
done
for status in 0 1 2; do
  check "the manual page gives exit status $status" grep -qE "^ +$status +[A-Z]" <<<"$manual"
  check "--help gives exit status $status" grep -qE "^ +$status  " <<<"$help"
done
check "the manual page's version is the program's" grep -qF "$("$root/usr/bin/kestrel" --version | head -n 1)" <<<"$manual"
check "the manual page is clean" groff -man -ww -z "$root/usr/share/man/man1/kestrel.1.gz"

summary "installed package"
