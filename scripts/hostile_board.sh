#!/usr/bin/env bash
# A board user's attacks against root's runs, each for a fixed number of rounds (ROUNDS, 1000 by
# default), while the user's loop runs beside them:
#   names      a file of root's hard-linked and unlinked under FILES.RA, FLSEARCH.CTL and TEMP$$$$
#   way        the board directory in RA's way flipped between the user's own and a link to root's
#   device     a device node of root's (as /dev/full) hard-linked and unlinked as FLSEARCH.CTL
#   target     the file that root's own link FLSEARCH.CTL leads to, replaced with a hard link to root's
# It stops with status 1 at the first run that read or wrote anything of root's outside the board: a
# secret of root's in a control file, a file of root's changed, a file made in root's directory, or a
# write that reached the device. Root only; not part of the test command. The hard links to root's
# files are made by root, as the board's user can where fs.protected_hardlinks is 0: the program meets
# the same files, and no setting of the system is touched.
#   bash scripts/hostile_board.sh [path/to/kestrel]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/kestrel}")
rounds=${ROUNDS:-1000}
user=65534
[ "$(id -u)" = 0 ] || { echo "run as root: the attacks are on root's runs"; exit 2; }
[ -x "$program" ] || { echo "no program at $program (cmake --workflow --preset release)"; exit 2; }

work=$(mktemp -d)
attacker=""
cleanup() {
  stop
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

# An area record of 126 bytes whose name is `$1`.
record() { printf '%b' "\\x$(printf %02x ${#1})$1"; head -c $((125 - ${#1})) /dev/zero; }

roots="$work/roots"    # root's own directory, 0755
home="$work/home"      # the board user's home
scratch="$work/scratch"
mkdir -m 755 "$roots" "$scratch"
mkdir -m 755 "$home"
record SECRET >"$roots/secret.ra"
chmod 600 "$roots/secret.ra"
printf 'root only\r\n' >"$roots/secret.ctl"
chmod 600 "$roots/secret.ctl"
mknod "$roots/full" c 1 7
record PUBLIC >"$roots/FILES.RA"
printf "root's own\r\n" >"$roots/FLSEARCH.CTL"
root_state() { (cd "$roots" && ls -A && sha256sum secret.ra secret.ctl FILES.RA FLSEARCH.CTL); }
expected=$(root_state)

start() { # the user's loop, in the background, in a process group of its own
  setsid "$@" &
  attacker=$!
}
stop() {
  [ -n "$attacker" ] || return 0
  kill -- "-$attacker" 2>/dev/null || true
  wait "$attacker" 2>/dev/null || true
  attacker=""
}

# One run of root's with RA=$1; fails the script when it reached anything of root's.
run() {
  local ra=$1 scenario=$2 round=$3 output status=0
  output=$(cd "$here" && RA=$ra "$program" </dev/null 2>&1) || status=$?
  local found=""
  if [ "$(root_state)" != "$expected" ]; then found="root's directory changed"; fi
  for control in "$ra/FLSEARCH.CTL" "$home"/*.ctl; do  # regular files only: a device reads forever
    if [ -f "$control" ] && grep -qs SECRET "$control"; then found="root's secret areas in a control file"; fi
  done
  case $output in *"Disk full"*) found="a write reached the device" ;; esac
  if [ -n "$found" ]; then
    echo "$scenario, round $round: $found (status $status)"
    printf '%s\n' "$output" | tail -n 2
    diff <(printf '%s\n' "$expected") <(root_state) || true
    exit 1
  fi
  case $status in 0) converted=$((converted + 1)) ;; *) refused=$((refused + 1)) ;; esac
}

scenario() {
  echo "=== $1: $rounds runs, $converted converted, $refused refused, none reached root's files"
}

# names: a file of root's linked and unlinked under each fixed name of the user's board.
board="$home/board"
mkdir -m 755 "$board"
record AREA >"$board/FILES.RA"
chown -R $user:$user "$home"
for name in FILES.RA FLSEARCH.CTL 'TEMP$$$$'; do
  converted=0 refused=0
  target=$roots/secret.ra
  [ "$name" = FILES.RA ] || target=$roots/secret.ctl
  here=$scratch
  [ "$name" = 'TEMP$$$$' ] && here=$board  # the scratch file stands in the current directory
  start bash -c 'while :; do ln -f "$1" "$2" 2>/dev/null; rm -f "$2"; done' _ "$target" "$board/$name"
  for round in $(seq "$rounds"); do run "$board/" "names ($name)" "$round"; done
  stop
  # The loop may have stopped with root's file linked under the name: taken away, not written through.
  rm -f "$board/$name"
  if [ "$name" = FILES.RA ]; then record AREA >"$board/FILES.RA"; chown $user:$user "$board/FILES.RA"; fi
  scenario "names ($name)"
done

here=$scratch

# way: the board in RA's way is, by turns, the user's own directory and the user's link to root's.
converted=0 refused=0
mkdir -m 755 "$home/real"
record AREA >"$home/real/FILES.RA"
chown -R $user:$user "$home/real"
start setpriv --reuid=$user --regid=$user --clear-groups bash -c 'cd "$1" && while :; do mv -T real ra; mv -T ra real; ln -sfn "$2" ra; rm -f ra; done' _ "$home" "$roots"
for round in $(seq "$rounds"); do run "$home/ra/" way "$round"; done
stop
scenario way

# device: root's device node hard-linked and unlinked as FLSEARCH.CTL in the user's board.
converted=0 refused=0
start bash -c 'while :; do ln -f "$1" "$2" 2>/dev/null; rm -f "$2"; done' _ "$roots/full" "$board/FLSEARCH.CTL"
for round in $(seq "$rounds"); do run "$board/" device "$round"; done
stop
rm -f "$board/FLSEARCH.CTL"
scenario device

# target: root's own board links FLSEARCH.CTL to a file in the user's home, which the user replaces,
# by turns, with a file of their own and with a hard link to root's (both made by root here, as the
# hard link must be, and the user's own given to them).
converted=0 refused=0
rootboard="$work/rootboard"
mkdir -m 755 "$rootboard"
record AREA >"$rootboard/FILES.RA"
ln -s "$home/published.ctl" "$rootboard/FLSEARCH.CTL"
start bash -c 'cd "$1" && while :; do ln -f "$2" next.ctl && mv -f next.ctl published.ctl; : >mine.ctl && chown "$3" mine.ctl && mv -f mine.ctl published.ctl; done' _ "$home" "$roots/secret.ctl" "$user"
for round in $(seq "$rounds"); do run "$rootboard/" target "$round"; done
stop
scenario target
echo "all scenarios: no run of root's reached a file of root's outside the board"
