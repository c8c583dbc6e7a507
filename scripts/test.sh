#!/usr/bin/env bash
# Builds KESTREL and runs every test, each part a workflow of CMakePresets.json (configure, build, test):
# the suite (default), the same suite under AddressSanitizer and UndefinedBehaviorSanitizer (asan), a
# bounded fuzz run (fuzz; FUZZ_SECONDS, 60 by default), the unit suite of the Windows programs under
# Wine (windows, windows32) and of the Raspberry Pi programs under qemu-user (arm64, armhf), the
# Windows programs' whole runs under Wine (wine), the DOS program (dos) and its whole runs in DOSBox
# (dosbox: DOSBox 0.74, again emulating a plain 386, and DOSBox-X built for WebAssembly, whose npm
# package the build installs with npm ci); then the packages (scripts/package.sh) and their
# tests (packages): the Raspberry Pi programs' whole runs, the installed Debian package and its
# manual page, the same package built again from another copy of the sources, the DOS and Windows
# packages, and the README's commands run from a fresh clone. Each stage prints its time at its end.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage says its name at its start and its time at its end, so that the next slow one shows.
stage_name=""
stage_start=$SECONDS
run_start=$SECONDS
end_stage() {
  if [ -n "$stage_name" ]; then echo "=== $stage_name: $((SECONDS - stage_start)) s"; fi
}
stage() {
  end_stage
  stage_name="$1"
  stage_start=$SECONDS
  echo "=== $1"
}
trap 'status=$?; end_stage; echo "=== all stages: $((SECONDS - run_start)) s"; exit $status' EXIT
# tmux paints a real terminal for the screen tests, and strace stalls a read for them; clang and its
# libFuzzer build the fuzz target; clang-format checks the sources' layout.
# MinGW-w64 cross-builds the Windows programs and Wine runs them, the 32-bit one with Wine's 32-bit
# part; Debian's ARM cross compilers build the Raspberry Pi programs and qemu-user runs them; Debian's
# own g++ builds the DOS program, DOSBox runs it headless, and so does DOSBox-X in node; mtools and
# dosfstools make the FAT images its tests mount; python3 and a console font draw the DOS picture,
# which the README's commands make. Unicode's database checks the table of characters a message writes out.
stage "the tools a fresh machine lacks"
bash scripts/install-deps.sh tmux strace pkill:procps setpriv:util-linux clang++:clang clang-format \
  '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev' \
  x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 i686-w64-mingw32-g++:g++-mingw-w64-i686 \
  '/usr/x86_64-w64-mingw32/include/windows.h:mingw-w64' /usr/lib/wine/wine64:wine64 /usr/lib/wine/wine:wine32:i386 \
  aarch64-linux-gnu-g++:g++-aarch64-linux-gnu arm-linux-gnueabihf-g++:g++-arm-linux-gnueabihf \
  qemu-aarch64-static:qemu-user-static /usr/src/googletest/CMakeLists.txt:googletest dosbox \
  node:nodejs npm:npm mkfs.fat:dosfstools mcopy:mtools python3 /usr/share/unicode/UnicodeData.txt:unicode-data /usr/share/consolefonts/Uni2-VGA16.psf.gz:console-setup-linux

stage "test suite"
cmake --workflow --preset default
# The benchmark is not run here (it measures, and speed is judged by no test), but it must still build.
for program in bench/baseline.c bench/make_board.c; do cc -O2 -Wall -Wextra -Werror -fsyntax-only "$program"; done

stage "test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --workflow --preset asan

stage "fuzzing a whole conversion for ${FUZZ_SECONDS:-60} s"
cmake --workflow --preset fuzz
corpus=build/fuzz/corpus
mkdir -p "$corpus" build/fuzz/findings
build/fuzz/make_fuzz_seeds "$corpus"
build/fuzz/conversion_fuzzer -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 "$corpus" 2>build/fuzz/fuzz.log ||
  { tail -n 60 build/fuzz/fuzz.log; echo "the fuzzer found a fault: build/fuzz/findings/"; exit 1; }
grep -E '^stat::number_of_executed_units|^Done' build/fuzz/fuzz.log

for preset in windows windows32 arm64 armhf; do
  stage "the unit suite of the $preset program, under its emulator"
  cmake --workflow --preset "$preset"
done

stage "the Windows programs' whole runs under Wine"
cmake --workflow --preset wine

stage "KESTREL.EXE for DOS, and its whole runs in DOSBox"
cmake --workflow --preset dos
cmake --workflow --preset dosbox
stage "the same in DOSBox emulating a plain 386"
KESTREL_DOSBOX_CPU=386 ctest --preset dosbox
stage "the same in DOSBox-X, with its 8086 and 286 for the processor check"
ctest --preset dosbox-x

stage "the packages: Debian packages for amd64, arm64 and armhf, the DOS package, the Windows package"
bash scripts/package.sh
stage "the packages' tests"
cmake --workflow --preset packages
