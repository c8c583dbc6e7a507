#!/usr/bin/env bash
# Checks that a Windows program starts on Windows 7: it asks for no newer subsystem version, imports
# only from DLLs that Windows 7 has (no API sets, no universal C runtime), and none of the functions
# that came with Windows 8 or later and that a MinGW-w64 build can pull in.
set -euo pipefail
program=$1
dump=$(x86_64-w64-mingw32-objdump -p "$program")
failed=0
passed=0
check() {  # check NAME CONDITION-EXIT-STATUS MESSAGE
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $1: $3"; fi
}

major=$(sed -n 's/^MajorSubsystemVersion[[:space:]]*//p' <<<"$dump")
minor=$(sed -n 's/^MinorSubsystemVersion[[:space:]]*//p' <<<"$dump")
[ $((major * 100 + minor)) -le 601 ]
check subsystem $? "subsystem version $major.$minor is newer than Windows 7's 6.1"

dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | sort -u)
unexpected=$(grep -v -x -E 'kernel32\.dll|msvcrt\.dll|user32\.dll' <<<"$dlls" || true)
[ -z "$unexpected" ]
check dlls $? "imports from $(echo $unexpected)"

functions=$(awk '/DLL Name:/ { inside = 1; next } inside && NF >= 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' <<<"$dump")
newer='GetSystemTimePreciseAsFileTime|CreateFile2|GetCurrentThreadStackLimits|SetThreadDescription|GetThreadDescription|WaitOnAddress|WakeByAddressSingle|WakeByAddressAll|InitializeSynchronizationBarrier|EnterSynchronizationBarrier|PrefetchVirtualMemory|GetOverlappedResultEx|CreateFileMappingFromApp|MapViewOfFileFromApp|VirtualAllocFromApp|GetProcessMitigationPolicy|SetProcessMitigationPolicy|GetPackageFamilyName|GetCurrentPackageId|CopyFile2|GetFileInformationByName|GetTempPath2A|GetTempPath2W|SetDefaultDllDirectories|AddDllDirectory|RemoveDllDirectory'
found=$(grep -x -E "$newer" <<<"$functions" || true)
[ -z "$found" ]
check functions $? "imports $(echo $found), which Windows 7 lacks"

[ -n "$functions" ]
check table $? "no import table read"
echo "imports of $(basename "$program"): $passed passed, $failed failed"
[ "$failed" -eq 0 ]
