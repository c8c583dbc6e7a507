#!/usr/bin/env bash
# The README's commands, read out of it and run as written, in the order they stand, from a fresh clone
# of the sources, so that none of them can go stale: the example, the install after it and the DOS
# picture are run; the test command, the packaging command, the Windows build and the benchmark are
# what this run of the tests is itself made of (or, for the benchmark, measures), and the hostile
# board's stress run is root's and long, so of those only the scripts and presets they name are
# checked to be there; a package the README installs must stand in dist/ under the name it gives.
# Every command the README holds must be one of these: a new one fails the test until it is taken in.
set -euo pipefail
source=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
source "$(dirname "$0")/checks.sh"

git clone --quiet "$source" "$root/clone"
clone=$root/clone
# Every command: the code blocks' lines and the inline code that start with bash, cmake or dpkg, with
# sudo or without (a fresh Debian machine used as root has no sudo).
mapfile -t commands < <(
  grep -oE '^    (sudo )?(bash|cmake|dpkg) [^#]*|`(sudo )?(bash|cmake|dpkg) [^`]*`' "$clone/README.md" |
    sed -E 's/^    //; s/`//g; s/ +$//'
)
check "the README holds its commands" test "${#commands[@]}" -gt 0
presets=$(cd "$clone" && cmake --list-presets=all 2>/dev/null)
for command in "${commands[@]}"; do
  case "$command" in
    "bash scripts/example.sh")
      check "$command" bash -c 'cd "$0" && bash scripts/example.sh </dev/null' "$clone"
      ;;
    "cmake --install build/release" | "sudo cmake --install build/release" | \
      "cmake --install build/release --prefix /usr/local")
      # Into a scratch root: DESTDIR, which the command leaves as it is.
      plain=${command#sudo }
      check "$command" bash -c 'cd "$0" && DESTDIR="$1" $2 && test -x "$1"/usr/local/bin/kestrel &&
        test -f "$1"/usr/local/share/man/man1/kestrel.1.gz &&
        test -f "$1"/usr/local/share/doc/kestrel/examples/FILES.RA' "$clone" "$root/installed" "$plain"
      rm -rf "$root/installed"
      ;;
    "dpkg -i dist/"*.deb | "sudo dpkg -i dist/"*.deb)
      # The package the packaging command left where the command names it (installing it for real
      # would change this machine).
      deb=${command##* }
      check "$command: the package is there" dpkg-deb --info "$source/$deb"
      ;;
    "bash scripts/dos_picture.sh")
      check "$command" bash -c 'cd "$0" && bash scripts/dos_picture.sh </dev/null && test -s doc/dos-picture.png' "$clone"
      ;;
    "bash scripts/test.sh" | "bash scripts/package.sh" | "bash scripts/windows.sh" | "bash bench/run.sh" | \
      "bash scripts/hostile_board.sh")
      script=${command#bash }
      check "$command: $script is there" test -f "$clone/$script"
      ;;
    "cmake --workflow --preset NAME")
      check "$command: the presets the README's table names are there" bash -c \
        'for name in $(grep -oE "^\| \`[a-z0-9-]+\` \|" "$0/README.md" | tr -d "|\` "); do
           grep -qE "^ +\"$name\"" <<<"$1" || { echo "no preset $name"; exit 1; }; done' "$clone" "$presets"
      ;;
    "cmake --workflow --preset "*)
      check "$command: the preset is there" grep -qE "^ +\"${command##* }\"" <<<"$presets"
      ;;
    *)
      check "a command this test knows: $command" false
      ;;
  esac
done
summary "README's commands"
