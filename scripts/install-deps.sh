#!/usr/bin/env bash
# Installs the packages the build and the tests need, when a command or header of theirs is missing.
set -euo pipefail

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
# Further needs as COMMAND, COMMAND:PACKAGE, or /FILE-PATTERN:PACKAGE.
for wanted in "$@"; do
  what=${wanted%%:*}
  if [ "${what#/}" != "$what" ]; then
    compgen -G "$what" >/dev/null || need+=("${wanted#*:}")
  else
    command -v "$what" >/dev/null || need+=("${wanted#*:}")
  fi
done

if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  # A package of another architecture (wine32:i386) needs that architecture known first.
  for package in "${need[@]}"; do
    case $package in *:i386) dpkg --print-foreign-architectures | grep -qx i386 || "${sudo[@]}" dpkg --add-architecture i386 ;; esac
  done
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}"
fi
