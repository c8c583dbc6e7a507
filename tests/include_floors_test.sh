#!/usr/bin/env bash
# The rooms of src/ stand in floors, and a file includes only its own room's headers and those of the
# rooms below it: app (the wiring), conversion, platform, console, base. An include that runs back up
# (console including platform, say) fails here, with the file and the line.
cd "$(dirname "$0")/.." || exit 1
floor() {
  case $1 in
    app) echo 5 ;; conversion) echo 4 ;; platform) echo 3 ;; console) echo 2 ;; base) echo 1 ;; *) echo 0 ;;
  esac
}
failed=0 checked=0
while IFS= read -r file; do
  room=${file#src/}
  room=${room%%/*}
  own=$(floor "$room")
  while IFS=: read -r line included; do
    target=${included%%/*}
    checked=$((checked + 1))
    if [ "$(floor "$target")" -gt "$own" ]; then
      echo "$file:$line: $room includes $included, a floor above it"
      failed=$((failed + 1))
    fi
  done < <(grep -noE '^#include "[a-z_]+/[^"]+"' "$file" | sed -E 's/:#include "/:/; s/"$//')
done < <(find src -name '*.cpp' -o -name '*.h' | sort)
echo "include floors: $((checked - failed)) passed, $failed failed"
[ "$failed" = 0 ]
