#!/usr/bin/env bash
# Builds KESTREL and runs every test: the test suite, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a bounded fuzz run (FUZZ_SECONDS, 60 by default), and the cross-built
# Windows programs (64-bit and 32-bit) under Wine: whole runs, the painted picture, the imports; then
# the packages (scripts/package.sh) and their tests: the Raspberry Pi programs under qemu-user, the
# installed Debian package and its manual page, the Windows zip.
set -euo pipefail
cd "$(dirname "$0")/.."
# tmux paints a real terminal for the screen tests; clang and its libFuzzer build the fuzz target.
# MinGW-w64 cross-builds the Windows programs and Wine runs them, the 32-bit one with Wine's 32-bit part.
bash scripts/install-deps.sh tmux pkill:procps setpriv:util-linux clang++:clang \
  '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev' \
  x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 i686-w64-mingw32-g++:g++-mingw-w64-i686 \
  '/usr/x86_64-w64-mingw32/include/windows.h:mingw-w64' /usr/lib/wine/wine64:wine64 /usr/lib/wine/wine:wine32:i386

echo "=== test suite"
cmake --preset default
cmake --build --preset default
ctest --preset default
# The benchmark is not run here (it measures, and speed is judged by no test), but it must still build.
for program in bench/baseline.c bench/make_board.c; do cc -O2 -Wall -Wextra -Werror -fsyntax-only "$program"; done

echo "=== test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

echo "=== fuzzing a whole conversion for ${FUZZ_SECONDS:-60} s"
cmake --preset fuzz
cmake --build --preset fuzz
corpus=build/fuzz/corpus
mkdir -p "$corpus" build/fuzz/findings
build/fuzz/make_fuzz_seeds "$corpus"
build/fuzz/conversion_fuzzer -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 "$corpus" 2>build/fuzz/fuzz.log ||
  { tail -n 60 build/fuzz/fuzz.log; echo "the fuzzer found a fault: build/fuzz/findings/"; exit 1; }
grep -E '^stat::number_of_executed_units|^Done' build/fuzz/fuzz.log

echo "=== the Windows programs under Wine"
cmake --preset windows
cmake --build --preset windows
cmake --preset windows32
cmake --build --preset windows32
cmake --preset wine
cmake --build --preset wine
ctest --preset wine

echo "=== the packages: Debian packages for amd64, arm64 and armhf, the Windows zip"
bash scripts/package.sh
cmake --preset packages
cmake --build --preset packages
ctest --preset packages
