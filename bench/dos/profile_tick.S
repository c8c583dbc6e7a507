/* The sampling profiler of KESTRELP.EXE: a handler for the timer's interrupt (IRQ 0, INT 08h), which
   the profile's start sets to fire many times as often as the BIOS's 18.2 a second. Each interrupt
   counts where the program was: in a bucket of 16 bytes of its own code, or outside it (in DOS, the
   BIOS or the command interpreter). The BIOS's own handler still gets its 18.2 ticks a second; the
   other interrupts are acknowledged here. And two hooks count the program's own calls of INT 21h
   and INT 10h (those whose caller is in its code segment, so not the interpreter's), each going on
   to the handler it replaced. Everything they touch is in the code segment. */
        .code16
        .text
        .globl __profile_tick, __profile_samples, __profile_outside, __profile_divisor, __profile_previous
        .globl __profile_dos, __profile_dos_calls, __profile_dos_previous
        .globl __profile_video, __profile_video_calls, __profile_video_previous
__profile_tick:
        pushw %bp
        movw %sp, %bp
        pushw %bx
        pushw %ax
        movw 4(%bp), %ax        /* the interrupted CS */
        movw %cs, %bx
        cmpw %ax, %bx
        jne 1f
        movw 2(%bp), %bx        /* the interrupted IP */
        shrw $4, %bx
        cmpw $2048, %bx
        jae 1f
        shlw $1, %bx
        incw %cs:__profile_samples(%bx)
        jmp 2f
1:      incw %cs:__profile_outside
2:      movw %cs:__profile_divisor, %ax
        addw %ax, %cs:elapsed
        jc 3f                   /* 65,536 of the timer chip's counts: the BIOS's tick is due */
        movb $0x20, %al         /* the end of the interrupt, for the PIC */
        outb %al, $0x20
        popw %ax
        popw %bx
        popw %bp
        iret
3:      popw %ax
        popw %bx
        popw %bp
        ljmp *%cs:__profile_previous
/* A hook that counts the calls whose caller is in this code segment, then goes on to the handler it
   replaced. The caller's CS is at 4(%bp) once BP is pushed; POP keeps the flags of the comparison. */
        .macro counting_hook name, calls, previous
\name:
        pushw %bp
        movw %sp, %bp
        pushw %ax
        movw %cs, %ax
        cmpw %ax, 4(%bp)
        popw %ax
        jne 1f
        incw %cs:\calls
1:      popw %bp
        ljmp *%cs:\previous
        .endm
        counting_hook __profile_dos, __profile_dos_calls, __profile_dos_previous
        counting_hook __profile_video, __profile_video_calls, __profile_video_previous
__profile_dos_calls:
        .word 0
__profile_video_calls:
        .word 0
__profile_dos_previous:
        .long 0
__profile_video_previous:
        .long 0
__profile_divisor:
        .word 0
elapsed:
        .word 0
__profile_previous:
        .long 0
__profile_outside:
        .word 0
        .balign 2
__profile_samples:
        .skip 4096
