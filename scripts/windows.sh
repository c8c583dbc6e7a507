#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 and runs their unit suite under Wine:
# build/windows32/kestrel.exe for 32-bit Windows (Windows XP and later) and build/windows/kestrel.exe
# for 64-bit Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 i686-w64-mingw32-g++:g++-mingw-w64-i686 \
  '/usr/x86_64-w64-mingw32/include/windows.h:mingw-w64' /usr/lib/wine/wine64:wine64 /usr/lib/wine/wine:wine32:i386 \
  /usr/src/googletest/CMakeLists.txt:googletest
cmake --workflow --preset windows32
cmake --workflow --preset windows
echo "built $(pwd)/build/windows32/kestrel.exe (32-bit) and $(pwd)/build/windows/kestrel.exe (64-bit)"
