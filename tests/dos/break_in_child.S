/* BREAKIN.COM, a DOS test program that stands in for the command interpreter: it sets no Ctrl-C
   handler of its own and issues INT 23h at once, as DOS does when Ctrl-C is pressed during a program's
   DOS call, so that the handler that runs is the one of the program that started it, on this
   program's stack. Should that handler return, the program ends with status 0. */
        .code16
        .arch i8086
        .text
        .globl _start
_start:
        int $0x23
        mov $0x4C00, %ax
        int $0x21
