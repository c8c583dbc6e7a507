/* A timer hook (INT 1Ch, 18.2 times a second) for the screen runner. After a count of ticks it issues
   INT 24h, as DOS does on a disk error (a write-protected disk, "Fail" allowed), and notes the
   answer, then INT 23h, as DOS does on Ctrl-C, and notes the cursor's shape just after (the program's
   handler must have given it back); after another count it puts one key (Enter) in the BIOS keyboard
   buffer, as a person would press it. A count of 0 does nothing. */
        .code16
        .text
        .globl __key_later_hook, __key_later_ticks, __key_later_break_ticks, __key_later_shape, __key_later_answer
        .globl __key_later_previous
__key_later_hook:
        cmpw $0, %cs:__key_later_break_ticks
        je 1f
        decw %cs:__key_later_break_ticks
        jnz 1f
        push %ax
        push %bx
        push %cx
        push %dx
        push %di
        push %bp
        push %si
        mov $0x1800, %ax        /* a write on drive A:, Fail and Retry allowed */
        mov $0x0000, %di        /* write-protected */
        int $0x24
        mov %al, %cs:__key_later_answer
        pop %si
        pop %bp
        pop %di
        mov %sp, %cs:saved_sp   /* the handler may end with RETF, which leaves the flags on the stack */
        int $0x23
        mov %cs:saved_sp, %sp
        mov $0x0300, %ax
        xor %bx, %bx
        int $0x10
        mov %cx, %cs:__key_later_shape
        pop %dx
        pop %cx
        pop %bx
        pop %ax
1:      cmpw $0, %cs:__key_later_ticks
        je 2f
        decw %cs:__key_later_ticks
        jnz 2f
        push %ax
        push %cx
        mov $0x05, %ah
        mov $0x1C0D, %cx
        int $0x16
        pop %cx
        pop %ax
2:      ljmp *%cs:__key_later_previous
__key_later_ticks:
        .word 0
__key_later_break_ticks:
        .word 0
__key_later_shape:
        .word 0
__key_later_answer:
        .byte 0xFF
saved_sp:
        .word 0
__key_later_previous:
        .long 0
