/* One segment for code, data and stack (CS = DS = SS = PSP), origin 100h,
   behind a 32-byte EXE header. Layout: start-up and entries, code, constant
   and initialised data (the file), then bss, the stack and the global record
   (memory only). The code that runs only before a program stays resident
   (the controller's command line, installation and removal) is linked to run
   at REAL_INIT_AT, far behind the record: it lies in the file after the data,
   the start-up moves it there, and what the program keeps resident ends
   before it. REAL_STACK_BYTES and REAL_EXTRA_BYTES come from the build. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

REAL_INIT_AT = 0xE000;

SECTIONS
{
  .mzheader 0 : AT(0) { KEEP(*(.mzheader)) }

  .text 0x100 : AT(0x20)
  {
    KEEP(*(.text.real_start))
    KEEP(*(.text.real_entry))
    *(EXCLUDE_FILE(*tsr/qm_tsr.cpp.o *tsr/install.cpp.o *tsr/lifecycle.cpp.o *tsr/state.cpp.o) .text
      EXCLUDE_FILE(*tsr/qm_tsr.cpp.o *tsr/install.cpp.o *tsr/lifecycle.cpp.o *tsr/state.cpp.o) .text.*)
  }
  .rodata : { *(EXCLUDE_FILE(*tsr/qm_tsr.cpp.o *tsr/install.cpp.o *tsr/lifecycle.cpp.o *tsr/state.cpp.o) .rodata
               EXCLUDE_FILE(*tsr/qm_tsr.cpp.o *tsr/install.cpp.o *tsr/lifecycle.cpp.o *tsr/state.cpp.o) .rodata.*) }
  .data : { *(.data .data.*) }
  real_load_end = .;

  .bss (NOLOAD) : ALIGN(4) { real_bss_start = .; *(.bss .bss.*) *(COMMON) }
  .stack (NOLOAD) : ALIGN(16)
  {
    real_stack_bottom = .;
    . += REAL_STACK_BYTES;
    real_stack_top = .;
  }
  real_globals = ALIGN(16);
  real_extra_bytes = REAL_EXTRA_BYTES;

  .init REAL_INIT_AT : AT(real_load_end - 0x100 + 0x20)
  {
    real_init_start = .;
    *tsr/qm_tsr.cpp.o(.text .text.* .rodata .rodata.*)
    *tsr/install.cpp.o(.text .text.* .rodata .rodata.*)
    *tsr/lifecycle.cpp.o(.text .text.* .rodata .rodata.*)
    *tsr/state.cpp.o(.text .text.* .rodata .rodata.*)
    real_init_end = .;
  }
  /* Where the start-up finds it: right behind the data. */
  real_init_loaded = real_load_end;

  real_mz_file_bytes = real_load_end - 0x100 + 0x20 + SIZEOF(.init);
  real_mz_last_page_bytes = real_mz_file_bytes % 512;
  real_mz_pages = (real_mz_file_bytes + 511) / 512;
  real_mz_min_paragraphs = ((SIZEOF(.init) > 0 ? real_init_end : real_globals) - real_load_end + 15) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) *(.ctors*) }
}
ASSERT(real_globals < REAL_INIT_AT, "the program does not fit in one segment")
