/* A timer hook (INT 1Ch, 18.2 times a second) for the test runner. After a count of ticks it issues
   INT 24h, as DOS does on a disk error (a write-protected disk, "Fail" allowed), and notes the answer,
   then INT 23h, as DOS does on Ctrl-C. The program's Ctrl-C handler ends the program and never comes
   back here, so the timer's interrupt is acknowledged (EOI) before, as it would be when DOS calls the
   handler outside of any interrupt. After another count it puts one key (Enter) in the BIOS keyboard
   buffer, as a person would press it. A count of 0 does nothing. */
        .code16
        .text
        .globl __key_later_hook, __key_later_ticks, __key_later_break_ticks, __key_later_answer
        .globl __key_later_previous
__key_later_hook:
        cmpw $0, %cs:__key_later_break_ticks
        je 1f
        decw %cs:__key_later_break_ticks
        jnz 1f
        pushw %ax
        pushw %bx
        pushw %cx
        pushw %dx
        pushw %di
        pushw %bp
        pushw %si
        mov $0x1800, %ax        /* a write on drive A:, Fail and Retry allowed */
        mov $0x0000, %di        /* write-protected */
        int $0x24
        mov %al, %cs:__key_later_answer
        popw %si
        popw %bp
        popw %di
        mov $0x20, %al          /* the end of the timer's interrupt, for the PIC */
        out %al, $0x20
        mov %sp, %cs:saved_sp   /* a handler that comes back may end with RETF, leaving the flags */
        int $0x23
        mov %cs:saved_sp, %sp
        popw %dx
        popw %cx
        popw %bx
        popw %ax
1:      cmpw $0, %cs:__key_later_ticks
        je 2f
        decw %cs:__key_later_ticks
        jnz 2f
        pushw %ax
        pushw %cx
        mov $0x05, %ah
        mov $0x1C0D, %cx
        int $0x16
        popw %cx
        popw %ax
2:      ljmp *%cs:__key_later_previous
__key_later_ticks:
        .word 0
__key_later_break_ticks:
        .word 0
__key_later_answer:
        .byte 0xFF
saved_sp:
        .word 0
__key_later_previous:
        .long 0
