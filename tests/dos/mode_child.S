/* MODE13.COM, a DOS test program that stands in for the command interpreter: it sets the video mode
   13h (320 x 200 graphics), which clears the screen, and ends with status 0, leaving the screen so. */
        .code16
        .arch i8086
        .text
        .globl _start
_start:
        mov $0x0013, %ax
        int $0x10
        mov $0x4C00, %ax
        int $0x21
