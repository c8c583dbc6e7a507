#!/usr/bin/env bash
# Builds KESTREL (the program, its manual page and the example board: all that cmake --install takes)
# and converts the example board (a copy inside the build tree), then shows FLSEARCH.CTL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
cmake --build --preset release --target run_example
