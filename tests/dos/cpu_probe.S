/* CPUPROBE.COM, a DOS test program in 8086 code: writes the processor's class to standard output,
   "8086" (or an 80186), "286" or "386" (or later), so that a test knows the emulator runs the processor
   it was asked for. The flags' top four bits stay set on an 8086; on a 286 in real mode bits 12-14
   stay clear; a 386 keeps what is written. The flags are given back as they were. */
        .code16
        .arch i8086
        .text
        .globl _start
_start:
        pushf
        pushf
        pop %ax
        and $0x0FFF, %ax
        push %ax
        popf
        pushf
        pop %ax
        and $0xF000, %ax
        mov $is8086, %dx
        cmp $0xF000, %ax
        je 1f
        pushf
        pop %ax
        or $0x7000, %ax
        push %ax
        popf
        pushf
        pop %ax
        mov $is286, %dx
        test $0x7000, %ax
        jz 1f
        mov $is386, %dx
1:      popf
        mov $0x09, %ah
        int $0x21
        mov $0x4C00, %ax
        int $0x21
is8086: .ascii "8086\r\n$"
is286:  .ascii "286\r\n$"
is386:  .ascii "386\r\n$"
