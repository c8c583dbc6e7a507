/* A timer hook (INT 1Ch, 18.2 times a second) for the screen runner: after a count of ticks it puts
   one key (Enter) in the BIOS keyboard buffer, as a person would press it, then does nothing more. */
        .code16
        .text
        .globl __key_later_hook, __key_later_ticks, __key_later_previous
__key_later_hook:
        cmpw $0, %cs:__key_later_ticks
        je 1f
        decw %cs:__key_later_ticks
        jnz 1f
        push %ax
        push %cx
        mov $0x05, %ah
        mov $0x1C0D, %cx
        int $0x16
        pop %cx
        pop %ax
1:      ljmp *%cs:__key_later_previous
__key_later_ticks:
        .word 0
__key_later_previous:
        .long 0
