/* One segment for code, data and stack (CS = DS = SS = PSP), origin 100h,
   behind a 32-byte EXE header. Layout: start-up and entries, code, constant
   and initialised data (the file), then bss, the stack and the global record
   (memory only). REAL_STACK_BYTES and REAL_EXTRA_BYTES come from the build. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  .mzheader 0 : AT(0) { KEEP(*(.mzheader)) }

  .text 0x100 : AT(0x20)
  {
    KEEP(*(.text.real_start))
    KEEP(*(.text.real_entry))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  real_load_end = .;

  .bss (NOLOAD) : ALIGN(4) { real_bss_start = .; *(.bss .bss.*) *(COMMON) }
  .stack (NOLOAD) : ALIGN(16)
  {
    . += REAL_STACK_BYTES;
    real_stack_top = .;
  }
  real_globals = ALIGN(16);
  real_extra_bytes = REAL_EXTRA_BYTES;

  real_mz_file_bytes = real_load_end - 0x100 + 0x20;
  real_mz_last_page_bytes = real_mz_file_bytes % 512;
  real_mz_pages = (real_mz_file_bytes + 511) / 512;
  real_mz_min_paragraphs = (real_globals - real_load_end + 15) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) *(.ctors*) }
}
ASSERT(real_globals < 0xF000, "the program does not fit in one segment")
