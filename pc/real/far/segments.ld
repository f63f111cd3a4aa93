/* Programs whose code spans several 64 KB segments. Code segment k is
   linked at (k+1) << 16, so that an address names its segment while its low
   16 bits are what the CPU sees; the segments come from real_code.ld, which
   qmsegs writes from a first link (and the first link's own real_code.ld
   holds all code in one run). The data segment is linked at 0: constants,
   data, the static constructors' list and the far table (the file), then
   bss, the shadow stack of far calls, the stack and the global record, whose
   end starts the heap. REAL_STACK_BYTES and QM_SHADOW_BYTES come from the
   build. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(real_far_start)

SECTIONS
{
  .mzheader 0x7000000 : AT(0) { KEEP(*(.mzheader.far)) }

  INCLUDE real_code.ld

  .data 0 : AT(0x20 + real_code_paragraphs * 16)
  {
    . += 16;                    /* nothing at offset 0, the null pointer */
    *(.rodata .rodata.* .data .data.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    __init_array_end = .;
    qm_far_table = .;
    . += QM_SLOTS * 4;
  }
  real_load_end = .;

  .bss (NOLOAD) : ALIGN(4)
  {
    real_bss_start = .;
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(4);
    qm_shadow = .;
    . += QM_SHADOW_BYTES;
    qm_shadow_end = .;
  }
  .stack (NOLOAD) : ALIGN(16)
  {
    real_stack_bottom = .;
    . += REAL_STACK_BYTES;
    real_stack_top = .;
  }
  real_globals = ALIGN(16);
  real_extra_bytes = 0;

  real_far_start_offset = real_far_start - ADDR(.text0);
  real_far_file_bytes = 0x20 + real_code_paragraphs * 16 + SIZEOF(.data);
  real_far_last_page_bytes = real_far_file_bytes % 512;
  real_far_pages = (real_far_file_bytes + 511) / 512;
  real_far_min_paragraphs = (real_globals - SIZEOF(.data) + 15) / 16;

  /* The one-segment programs' header and start-up (entry.S), not used here. */
  real_init_start = 0; real_init_end = 0; real_init_loaded = 0;
  real_mz_last_page_bytes = 0; real_mz_pages = 0; real_mz_min_paragraphs = 0;

  /DISCARD/ : { *(.mzheader) *(.text.real_start) *(.comment) *(.note*) *(.eh_frame*) *(.ctors*) }
}
ASSERT(real_globals <= 0xF000, "the data segment leaves no room for the global record and the heap")
