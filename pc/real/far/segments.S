# EXE header and start-up of programs whose code spans several segments
# (segments.ld). Memory from the load segment L = PSP + 10h: the code
# segments, then the data segment (constants, data, the far table, bss, the
# shadow stack, the stack, the global record, the heap); DS = ES = SS. There
# are no EXE relocations: the start-up adds L to the far table itself.
        .code16
        .section .note.GNU-stack,"",@progbits

        .section .mzheader.far,"a"
        .ascii "MZ"
        .word real_far_last_page_bytes
        .word real_far_pages
        .word 0                         # relocations
        .word 2                         # header paragraphs
        .word real_far_min_paragraphs
        .word 0xFFFF                    # as much memory as DOS has; the start-up shrinks it
        .word real_code_paragraphs      # SS: the data segment, relative to L
        .word real_stack_top            # SP
        .word 0                         # checksum
        .word real_far_start_offset     # IP
        .word 0                         # CS: code segment 0 at L
        .word 0x1C                      # relocation table
        .word 0                         # overlay
        .word 0, 0

        .section .text.real_far_start,"ax",@progbits
        .globl real_far_start
real_far_start:                         # DS = ES = PSP, SS:SP the data segment's stack
        movw %es, %bx
        movw %ss, %ax
        movw %ax, %ds
        movw %ax, %es
        movzwl %sp, %esp
        cld
        # The zeroed data start at zero; the stack is filled with a mark, so
        # that how much of it was used can be seen at the end.
        movw $real_bss_start, %di
        movw $real_stack_bottom, %cx
        subw %di, %cx
        xorb %al, %al
        rep stosb
        movw $real_stack_top, %cx
        subw %di, %cx
        movb $0x5A, %al                 # real::STACK_MARK (real.h)
        rep stosb
        movw %bx, real_psp
        movw %cs, real_code_segment
        movw %ds, %cs:real_entry_ds
        # Each slot's segment in the far table is relative to L.
        movw %cs, %dx
        movw $qm_far_table, %si
        movw $QM_SLOTS, %cx
        jcxz 2f
1:      addw %dx, 2(%si)
        addw $4, %si
        loop 1b
2:      movl $qm_shadow, qm_shadow_top
        calll real_main                 # runs the static constructors once the heap is there; never returns
3:      hlt
        jmp 3b

        .bss
        .balign 4
        .globl qm_shadow_top
qm_shadow_top: .long 0
