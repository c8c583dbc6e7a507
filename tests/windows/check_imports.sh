#!/usr/bin/env bash
# Checks that a Windows program starts on the oldest Windows it is for, FLOOR: xp (Windows XP SP3, the
# 32-bit program) or 7 (Windows 7, the 64-bit one). It asks for no newer subsystem version, imports
# only from DLLs that Windows has had since then (no API sets, no universal C runtime), and none of the
# functions that came later and that a MinGW-w64 build can pull in.
#
#   check_imports.sh PROGRAM FLOOR
set -euo pipefail
program=$1
floor=$2
dump=$(x86_64-w64-mingw32-objdump -p "$program")
failed=0
passed=0
check() {  # check NAME MESSAGE CONDITION...
  local name=$1 message=$2
  shift 2
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name: $message"; fi
}

# Functions of Windows 8 and later.
newer='GetSystemTimePreciseAsFileTime|CreateFile2|GetCurrentThreadStackLimits|SetThreadDescription|GetThreadDescription|WaitOnAddress|WakeByAddressSingle|WakeByAddressAll|InitializeSynchronizationBarrier|EnterSynchronizationBarrier|PrefetchVirtualMemory|GetOverlappedResultEx|CreateFileMappingFromApp|MapViewOfFileFromApp|VirtualAllocFromApp|GetProcessMitigationPolicy|SetProcessMitigationPolicy|GetPackageFamilyName|GetCurrentPackageId|CopyFile2|GetFileInformationByName|GetTempPath2A|GetTempPath2W|SetDefaultDllDirectories|AddDllDirectory|RemoveDllDirectory'
case $floor in
  xp)
    name="Windows XP"
    subsystem=501
    # And those of Vista and 7: slim locks, condition variables, one-time initialisation, the 64-bit
    # tick count, fibre-local storage, the *Ex console, file and synchronisation functions.
    newer+='|InitializeSRWLock|AcquireSRWLockExclusive|AcquireSRWLockShared|ReleaseSRWLockExclusive|ReleaseSRWLockShared|TryAcquireSRWLockExclusive|TryAcquireSRWLockShared|InitializeConditionVariable|SleepConditionVariableCS|SleepConditionVariableSRW|WakeConditionVariable|WakeAllConditionVariable|InitOnceInitialize|InitOnceExecuteOnce|InitOnceBeginInitialize|InitOnceComplete|GetTickCount64|FlsAlloc|FlsFree|FlsGetValue|FlsSetValue|GetConsoleScreenBufferInfoEx|SetConsoleScreenBufferInfoEx|GetCurrentConsoleFontEx|SetCurrentConsoleFontEx|GetConsoleHistoryInfo|SetConsoleHistoryInfo|GetConsoleOriginalTitleA|GetConsoleOriginalTitleW|GetFileInformationByHandleEx|SetFileInformationByHandle|GetFinalPathNameByHandleA|GetFinalPathNameByHandleW|CreateSymbolicLinkA|CreateSymbolicLinkW|CancelIoEx|QueryFullProcessImageNameA|QueryFullProcessImageNameW|InitializeCriticalSectionEx|CreateEventExA|CreateEventExW|CreateMutexExA|CreateMutexExW|CreateSemaphoreExA|CreateSemaphoreExW|GetErrorMode|SetThreadErrorMode|GetThreadErrorMode|GetLocaleInfoEx|LCMapStringEx|CompareStringEx|GetUserDefaultLocaleName|GetNamedPipeClientProcessId|InitializeProcThreadAttributeList|UpdateProcThreadAttribute|DeleteProcThreadAttributeList|Wow64GetThreadContext|GetQueuedCompletionStatusEx|SetFileCompletionNotificationModes'
    ;;
  7)
    name="Windows 7"
    subsystem=601
    ;;
  *)
    echo "usage: check_imports.sh PROGRAM xp|7" >&2
    exit 2
    ;;
esac

major=$(sed -n 's/^MajorSubsystemVersion[[:space:]]*//p' <<<"$dump")
minor=$(sed -n 's/^MinorSubsystemVersion[[:space:]]*//p' <<<"$dump")
check subsystem "subsystem version $major.$minor is newer than $name's" [ $((major * 100 + minor)) -le $subsystem ]

dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | sort -u)
unexpected=$(grep -v -x -E 'kernel32\.dll|msvcrt\.dll|user32\.dll' <<<"$dlls" || true)
check dlls "imports from $(echo $unexpected)" [ -z "$unexpected" ]

functions=$(awk '/DLL Name:/ { inside = 1; next } inside && NF >= 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' <<<"$dump")
found=$(grep -x -E "$newer" <<<"$functions" || true)
check functions "imports $(echo $found), which $name lacks" [ -z "$found" ]
check table "no import table read" [ -n "$functions" ]
echo "imports of $(basename "$program") for $name: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
