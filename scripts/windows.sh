#!/usr/bin/env bash
# Cross-builds the Windows program, build/windows/kestrel.exe, with MinGW-w64.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 '/usr/x86_64-w64-mingw32/include/windows.h:mingw-w64'
cmake --preset windows
cmake --build --preset windows
echo "built $(pwd)/build/windows/kestrel.exe"
