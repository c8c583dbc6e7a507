#!/usr/bin/env bash
# Makes KESTREL's packages into dist/, each with a package workflow of CMakePresets.json (configure,
# build, cpack): the Debian packages for PCs (amd64) and Raspberry Pis (arm64, armhf), each checked
# with lintian, and the Windows zip, which takes the 32-bit program from its own build, the DOS
# program from the DOS build and the example board from the PC build. Installs the cross compilers, qemu-user and lintian when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh aarch64-linux-gnu-g++:g++-aarch64-linux-gnu arm-linux-gnueabihf-g++:g++-arm-linux-gnueabihf \
  qemu-aarch64-static:qemu-user-static lintian x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 \
  i686-w64-mingw32-g++:g++-mingw-w64-i686 '/usr/x86_64-w64-mingw32/include/windows.h:mingw-w64' \
  /usr/src/googletest/CMakeLists.txt:googletest gzip file man:man-db groff:groff-base col:bsdextrautils

rm -rf dist
mkdir dist
for preset in release arm64 armhf; do
  echo "=== the Debian package from preset $preset"
  cmake --workflow --preset "$preset-package"
  cp "build/$preset"/kestrel_*.deb dist/
done

echo "=== lintian"
# Errors fail the packaging; a warning left would be printed here and explained in the README.
lintian --fail-on error dist/*.deb 2>&1 | { grep -v "running with root privileges" || true; }

echo "=== the Windows zip, with the DOS program"
cmake --preset windows32
cmake --build --preset windows32 --target kestrel
cmake --workflow --preset dos
cmake --workflow --preset windows-package
cp build/windows/kestrel-*-windows.zip dist/
ls -l dist
