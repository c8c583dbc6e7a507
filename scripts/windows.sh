#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64: build/windows32/kestrel.exe for 32-bit Windows
# (Windows 7 and older included) and build/windows/kestrel.exe for 64-bit Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 i686-w64-mingw32-g++:g++-mingw-w64-i686 \
  '/usr/x86_64-w64-mingw32/include/windows.h:mingw-w64'
cmake --preset windows32
cmake --build --preset windows32
cmake --preset windows
cmake --build --preset windows
echo "built $(pwd)/build/windows32/kestrel.exe (32-bit) and $(pwd)/build/windows/kestrel.exe (64-bit)"
