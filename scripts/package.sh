#!/usr/bin/env bash
# Makes KESTREL's packages into dist/, each with a package workflow of CMakePresets.json (configure,
# build, cpack): the Debian packages for PCs (amd64) and Raspberry Pis (arm64, armhf), each checked
# with lintian; the DOS package KESTREL.ZIP, laid out as FreeDOS packages are, with the example board
# from the PC build; and the Windows package, which takes the 32-bit program from its own build.
# Installs the cross compilers, qemu-user and lintian when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
# The packages' modes are their own, not the builder's: a umask of 077 would make every directory of a
# .deb drwx------ and its manual unreadable to other users.
umask 022
bash scripts/install-deps.sh aarch64-linux-gnu-g++:g++-aarch64-linux-gnu arm-linux-gnueabihf-g++:g++-arm-linux-gnueabihf \
  qemu-aarch64-static:qemu-user-static lintian x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 \
  i686-w64-mingw32-g++:g++-mingw-w64-i686 '/usr/x86_64-w64-mingw32/include/windows.h:mingw-w64' \
  /usr/src/googletest/CMakeLists.txt:googletest gzip file man:man-db groff:groff-base col:bsdextrautils python3

# Every file of every package gets the last commit's time, so that one commit gives the same packages.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
export SOURCE_DATE_EPOCH

rm -rf dist
mkdir dist
for preset in release arm64 armhf; do
  echo "=== the Debian package from preset $preset"
  cmake --workflow --preset "$preset-package"
  cp "build/$preset"/kestrel_*.deb dist/
done

echo "=== lintian"
# Any tag, pedantic and informational ones included, that no override explains fails the packaging.
lintian -I -E --pedantic --fail-on error,warning,info,pedantic dist/*.deb 2>&1 | { grep -v "running with root privileges" || true; }

echo "=== the DOS package, KESTREL.ZIP"
cmake --workflow --preset dos
cmake --build --preset dos --target dos_package
cp build/dos/KESTREL.ZIP dist/

echo "=== the Windows package"
cmake --preset windows32
cmake --build --preset windows32 --target kestrel
cmake --workflow --preset windows-package
cp build/windows/kestrel-*-windows.zip dist/
# CPack writes the builder's time zone and file times into the zip: it is written again from its files.
python3 cmake/deterministic_zip.py dist/kestrel-*-windows.zip "$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)"
ls -l dist
