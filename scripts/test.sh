#!/usr/bin/env bash
# Builds KESTREL with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh tmux pkill:procps  # the terminal tests paint a real terminal
cmake --preset default
cmake --build --preset default
ctest --preset default
