#!/usr/bin/env bash
# Makes KESTREL's packages into dist/: the Debian packages for PCs (amd64) and Raspberry Pis (arm64,
# armhf), each checked with lintian, and the Windows zip. Installs the cross compilers, qemu-user and
# lintian when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh aarch64-linux-gnu-g++:g++-aarch64-linux-gnu arm-linux-gnueabihf-g++:g++-arm-linux-gnueabihf \
  qemu-aarch64-static:qemu-user-static lintian x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 \
  i686-w64-mingw32-g++:g++-mingw-w64-i686 '/usr/x86_64-w64-mingw32/include/windows.h:mingw-w64' \
  gzip file man:man-db groff:groff-base col:bsdextrautils

rm -rf dist
mkdir dist
for preset in release arm64 armhf; do
  echo "=== the Debian package from preset $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  (cd "build/$preset" && cpack -G DEB)
  cp "build/$preset"/kestrel_*.deb dist/
done

echo "=== lintian"
# Errors fail the packaging; a warning left would be printed here and explained in the README.
lintian --fail-on error dist/*.deb 2>&1 | { grep -v "running with root privileges" || true; }

echo "=== the Windows zip"
cmake --preset windows32
cmake --build --preset windows32 --target kestrel
cmake --preset windows
cmake --build --preset windows --target kestrel
version=$(sed -n 's/^kestrel (\([^)]*\)).*/\1/p' packaging/changelog | head -n 1)
zip_root=$(mktemp -d)
trap 'rm -rf "$zip_root"' EXIT
mkdir "$zip_root/32-bit" "$zip_root/64-bit"
cp build/windows32/kestrel.exe "$zip_root/32-bit/KESTREL.EXE"
cp build/windows/kestrel.exe "$zip_root/64-bit/KESTREL.EXE"
cp build/release/example-board/FILES.RA "$zip_root/FILES.RA"
sed 's/\r*$/\r/' README.md >"$zip_root/README.TXT"
(cd "$zip_root" && cmake -E tar cf "$OLDPWD/dist/kestrel-${version}-windows.zip" --format=zip README.TXT FILES.RA 32-bit 64-bit)
ls -l dist
