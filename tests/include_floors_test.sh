#!/usr/bin/env bash
# The rooms of src/ and what each may include besides its own headers: the wiring (app) everything;
# the conversion the console and the ports; the console and the platform the ports alone, never each
# other; the ports, the interfaces both sides meet at, only base; and base nothing. An include that
# runs against these floors fails here, with the file and the line.
cd "$(dirname "$0")/.." || exit 1
allowed() {
  case $1 in
    app) echo "app conversion console platform ports base" ;;
    conversion) echo "conversion console ports base" ;;
    console) echo "console ports base" ;;
    platform) echo "platform ports base" ;;
    ports) echo "ports base" ;;
    base) echo "base" ;;
  esac
}
failed=0 checked=0
while IFS= read -r file; do
  room=${file#src/}
  room=${room%%/*}
  rooms=" $(allowed "$room") "
  while IFS=: read -r line included; do
    checked=$((checked + 1))
    if [[ "$rooms" != *" ${included%%/*} "* ]]; then
      echo "$file:$line: $room includes $included, which runs against the floors"
      failed=$((failed + 1))
    fi
  done < <(grep -noE '^#include "[a-z_]+/[^"]+"' "$file" | sed -E 's/:#include "/:/; s/"$//')
done < <(find src -name '*.cpp' -o -name '*.h' | sort)
echo "include floors: $((checked - failed)) passed, $failed failed"
[ "$failed" = 0 ]
