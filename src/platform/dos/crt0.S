/* The start of KESTREL.EXE: checks for a 386 in code an 8086 runs, finds its data segment, gives DOS
   back the memory it does not use (so the interpreter can be started), clears the zeroed data and
   calls the runtime, which runs the program and ends it with its status. */
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        /* On an 8086 the flags' top four bits stay set; on a 286 in real mode they stay clear. The
           flags are given back as DOS left them once the probe is done. */
        pushfw
        pushfw
        popw %ax
        and $0x0FFF, %ax
        pushw %ax
        popfw
        pushfw
        popw %ax
        and $0xF000, %ax
        cmp $0xF000, %ax
        je not386
        pushfw
        popw %ax
        or $0x7000, %ax
        pushw %ax
        popfw
        pushfw
        popw %ax
        test $0x7000, %ax
        jz not386
        popfw
        /* DS = SS = CS + the code's paragraphs; ES is the PSP. */
        mov %es, %bx
        mov %cs, %ax
        add $__code_paragraphs, %ax
        mov %ax, %ds
        cli
        mov %ax, %ss
        mov $__stack_top, %esp
        sti
        mov %ax, %cs:__dos_data_segment
        mov %bx, %cs:own_psp
        mov %bx, %si                    /* the PSP, kept past the clearing of .bss */
        /* Keep from the PSP to the end of the data, heap and stack. */
        sub %bx, %ax
        add $__data_paragraphs, %ax
        mov %bx, %es
        mov %ax, %bx
        mov $0x4A, %ah
        int $0x21
        pushw %ds
        popw %es
        mov $__bss_start, %di
        mov $__bss_end, %cx
        sub %di, %cx
        xor %al, %al
        cld
        rep stosb
        mov %si, __dos_psp
        calll __dos_run
        mov $0x4C, %ah
        int $0x21
not386:
        popfw
        pushw %cs
        popw %ds
        mov $need386, %dx
        mov $0x09, %ah
        int $0x21
        mov $0x4C01, %ax
        int $0x21
need386:
        .ascii "KESTREL needs a 386 or later.\r\n$"

/* The data segment, where code that DOS calls (the Ctrl-C and critical-error handlers) finds it. */
        .globl __dos_data_segment
__dos_data_segment:
        .word 0

/* INT 24h, a critical error (drive not ready, write-protected, bad medium): answer "Fail", so that
   the call fails and the run reports it, never DOS's "Abort, Retry, Fail?" over the picture. */
        .globl __dos_critical_error
__dos_critical_error:
        mov $3, %al
        iret

/* The program's own PSP, to tell it from that of a program it started. */
own_psp:
        .word 0
/* Set when a Ctrl-C ended the program that KESTREL started: the run ends when that program's EXEC
   returns, on KESTREL's own stack. */
child_broken:
        .byte 0

/* INT 23h, Ctrl-C or Ctrl-Break: the terminal is given back and the program ends with status 1, in
   C++ (__dos_break), which never returns here. DOS calls this on the stack of the program that made
   the DOS call: while the interpreter that deletes the scratch file runs (one that keeps this handler
   rather than setting its own), that is the interpreter's, and 4Ch would end the interpreter, not
   KESTREL. So for another program no C++ runs here: the break is noted and that program ended
   (4C01h ends the current one), and __dos_exec ends the run once it is back. The C++ code needs its
   data segment in DS and ES and the direction flag clear, as the compiler assumes. */
        .globl __dos_control_c
__dos_control_c:
        pushw %ax
        pushw %bx
        mov $0x62, %ah                  /* the current program's PSP, in BX */
        int $0x21
        cmp %cs:own_psp, %bx
        popw %bx
        popw %ax
        je 1f
        movb $1, %cs:child_broken
        mov $0x4C01, %ax
        int $0x21
1:      cld
        mov %cs:__dos_data_segment, %ax
        mov %ax, %ds
        mov %ax, %es
        calll __dos_break

/* Runs a program with INT 21h 4B00h: DS:DX its name, ES:BX its parameter block. Older DOS versions
   keep no register but CS:IP, so SS:SP and DS are kept in the code segment. Returns AX, with the
   carry in bit 16; when a Ctrl-C ended the program, it ends KESTREL instead, through the handler,
   which now finds KESTREL the current program. */
        .globl __dos_exec
__dos_exec:
        pushl %ebp
        movl %esp, %ebp
        pushal
        pushw %ds
        pushw %es
        movl 8(%ebp), %edx
        movl 12(%ebp), %ebx
        pushw %ds
        popw %es
        mov %esp, %cs:saved_esp
        mov %ss, %cs:saved_ss
        mov $0x4B00, %ax
        int $0x21
        cli
        mov %cs:saved_ss, %ss
        mov %cs:saved_esp, %esp
        sti
        jc 1f
        movzwl %ax, %eax
        jmp 2f
1:      movzwl %ax, %eax
        or $0x10000, %eax
2:      cmpb $0, %cs:child_broken
        jne __dos_control_c             /* a Ctrl-C ended the program: the run ends as at any moment */
        popw %es
        popw %ds
        mov %eax, 28(%esp)   /* into the saved EAX that popal gives back */
        popal
        popl %ebp
        retl
saved_esp:
        .long 0
saved_ss:
        .word 0
