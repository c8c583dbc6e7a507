/* KESTREL.EXE, an MZ program in the small model: one segment of code (CS) and one of data, heap and
   stack together (DS = SS), each addressed from offset 0. The header is laid out here, so that
   objcopy -O binary gives the program file as it stands: the 32-byte header, the code, the initial
   data; the zeroed data, the heap and the stack are the memory DOS gives beyond the file (minalloc).
   Whatever does not fit fails the link: code or data past their 64 KiB, more memory in all than the
   program's limit (__memory_limit, which the build defines: 80 KiB for KESTREL.EXE), a section this
   script does not place (--orphan-handling=error). */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)
SECTIONS
{
  .header 0x100000 : AT(0) {
    SHORT(0x5A4D)                                  /* "MZ" */
    SHORT(__file_size % 512)                       /* bytes in the last 512-byte page */
    SHORT((__file_size + 511) / 512)               /* pages in the file */
    SHORT(0)                                       /* no relocations: the start-up finds DS itself */
    SHORT(2)                                       /* header paragraphs */
    SHORT((__stack_top - __data_file_size) / 16)   /* paragraphs needed beyond the file */
    SHORT((__stack_top - __data_file_size) / 16)   /* and no more */
    SHORT(__code_paragraphs)                       /* SS, from the load segment */
    SHORT(__stack_top)                             /* SP */
    SHORT(0)                                       /* checksum */
    SHORT(_start)                                  /* IP */
    SHORT(0)                                       /* CS, from the load segment */
    SHORT(0x1C)                                    /* relocation table */
    SHORT(0)                                       /* overlay */
    LONG(0)
  }
  .text 0 : AT(32) {
    *(.text.start)
    *(.text .text.*)
    . = ALIGN(16);
  }
  __code_paragraphs = SIZEOF(.text) / 16;
  /* Offset 0 of the data segment is where a null pointer points in this model: it holds four zero
     bytes, never a text, a table or an object of the program's, whose address would compare equal to
     null (the library skips a copy from a null source, and a text there was lost so). */
  .data 0 : AT(32 + SIZEOF(.text)) {
    LONG(0)
    __data_used = .;
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(16);
  }
  __data_file_size = SIZEOF(.data);
  __file_size = 32 + SIZEOF(.text) + SIZEOF(.data);
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(16);
    __bss_end = .;
  }
  /* The heap grows from the end of the data up to the stack's reserve, and the stack down from its top,
     each sized to what a run needs and a margin: some 8.4 KiB of heap (the console's model and the
     display's shadow, file names) and 26.5 KiB of stack (FILES.RA's snapshot of 25,200 bytes among it),
     as KESTRELM.EXE measures them in the DOS tests for 200 areas, the failure report and the
     interpreter. */
  __heap_start = .;
  __heap_reserve = 0x3400;   /* 13 KiB */
  __stack_reserve = 0x7800;  /* 30 KiB */
  __heap_end = __heap_start + __heap_reserve;
  __stack_top = __heap_end + __stack_reserve;
  __data_paragraphs = __stack_top / 16;
  /* What the linker makes for dynamic linking, which a program of absolute addresses leaves empty. */
  .dynamic_linking (NOLOAD) : { *(.got) *(.got.plt) *(.igot.plt) *(.iplt) *(.plt) *(.rel.*) *(.rela.*) }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) *(.fini_array*) *(.dtors) }
}
ASSERT(__data_used >= 4 && ADDR(.data) == 0, "something of the program's stands at offset 0 of the data, where null points")
ASSERT(SIZEOF(.dynamic_linking) == 0, "the program needs dynamic linking, which DOS has not")
ASSERT(SIZEOF(.text) <= 0x10000, "the code is larger than its 64 KiB segment")
ASSERT(__stack_top <= 0xFFF0, "the data, heap and stack are larger than their 64 KiB segment")
ASSERT(0x100 + SIZEOF(.text) + __stack_top <= __memory_limit, "the program needs more memory than its limit")
