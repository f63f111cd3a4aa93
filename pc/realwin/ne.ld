/* Windows modules: code and DGROUP linked at offset 0 each (qmne makes them
   segments 1 and 2). DGROUP starts with the 16 bytes Windows keeps for the
   instance; the module's global record follows the zeroed data, and a
   library's own stack lies between the two. Link with --no-check-sections. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(realwin_entry_1)
SECTIONS
{
  .text 0 : AT(0)
  {
    KEEP(*(.text.realwin_start))
    KEEP(*(.text.realwin_entries))
    *(.text .text.*)
  }
  .dgroup 0 : AT(0x100000)
  {
    LONG(0) LONG(0) LONG(0) LONG(0)
    *(.rodata .rodata.*) *(.data .data.*)
    . = ALIGN(2);
  }
  .dbss (ADDR(.dgroup) + SIZEOF(.dgroup)) (NOLOAD) :
  {
    realwin_bss_start = .;
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(2);
    realwin_bss_end = .;
    *(.realwin_stack)
    . = ALIGN(16);
    realwin_globals = .;
  }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) *(.ctors*) }
}
