# Builds KESTREL.EXE for DOS with Debian's own g++: real-mode code for a 386 or later (-m16, with
# 32-bit operand prefixes), freestanding, with the program's own small runtime in place of a C
# library (src/platform/dos/), linked in the small model by its linker script. The compiler must not
# turn a loop of the runtime's (or of the program's) into a call of memcpy or memset, which the
# runtime's own string-instruction functions are; and an assembler warning (a push of the wrong
# width, say) is an error. For size: arguments in registers
# (the assembly routines that C++ calls say regparm(0)), a 4-byte stack alignment, no frame pointer,
# switches as compares rather than tables of addresses (smaller here, and no slower for switches of a
# few cases), no folding of identical functions (which link-time optimisation makes larger here, with
# the calls it redirects), and the -Oz and link-time optimisation (CMake's own switch) of the dos preset.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(KESTREL_DOS ON)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(kestrel_dos_flags "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics \
-fno-pic -fno-pie -fno-stack-protector -fcf-protection=none -fno-asynchronous-unwind-tables -fno-unwind-tables \
-ffunction-sections -fdata-sections -fno-tree-loop-distribute-patterns -Wa,--fatal-warnings \
-mregparm=3 -mpreferred-stack-boundary=2 -fomit-frame-pointer -fno-jump-tables -fno-ipa-icf -fno-tree-loop-optimize")
set(CMAKE_CXX_FLAGS_INIT "${kestrel_dos_flags} -isystem ${CMAKE_CURRENT_LIST_DIR}/../src/platform/dos/include")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386 -Wa,--fatal-warnings")
# Nothing links without the program's own start-up, so the compilers are checked by compiling only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
