# Real-mode start-up, interrupt entries, far interrupt calls and stack calls.
# The compiled code is 16-bit code with 32-bit operands (g++ -m16): calls push
# a 32-bit return address, EBX, ESI, EDI and EBP are kept across calls, and it
# needs CS = DS = ES = SS, DF clear and the high half of ESP zero. It passes
# arguments in EAX, EDX, ECX (-mregparm=3); the routines here take theirs on
# the stack in 32-bit slots, and call compiled code with the argument both in
# EAX and on the stack.
        .code16
        .section .note.GNU-stack,"",@progbits

# ---------------------------------------------------------------- EXE header
# QM programs are EXE files whose image starts at PSP:0100h, as a COM file's:
# CS and SS are given as FFF0h, relative to the image's load segment PSP+10h.
        .section .mzheader,"a"
        .ascii "MZ"
        .word real_mz_last_page_bytes
        .word real_mz_pages
        .word 0                         # relocations
        .word 2                         # header paragraphs
        .word real_mz_min_paragraphs
        .word 0xFFFF                    # as much memory as DOS has; start-up shrinks it
        .word 0xFFF0                    # SS
        .word real_stack_top            # SP
        .word 0                         # checksum
        .word 0x0100                    # IP
        .word 0xFFF0                    # CS
        .word 0x1C                      # relocation table
        .word 0                         # overlay
        .word 0, 0

# ---------------------------------------------------------------- start-up
        .section .text.real_start,"ax",@progbits
        .globl _start
_start:
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        cli
        movw %ax, %ss
        movl $real_stack_top, %esp
        sti
        cld
        # The code that runs only at the start goes where it was linked to run
        # (backwards: the two places may overlap).
        movw $real_init_end, %cx
        subw $real_init_start, %cx
        jcxz 2f
        movw $real_init_loaded, %si
        addw %cx, %si
        decw %si
        movw $real_init_end, %di
        decw %di
        std
        rep movsb
        cld
2:
        # The zeroed data starts at zero: the memory may still hold a program
        # that ran there before. The stack is painted with 5Ah, so that how
        # deep it was ever used can be read from it.
        movw $real_bss_start, %di
        movw $real_stack_bottom, %cx
        subw %di, %cx
        xorb %al, %al
        rep stosb
        movw $real_stack_top, %cx
        subw %di, %cx
        movb $0x5A, %al
        rep stosb
        movw %cs, %ax
        movw %ax, real_psp
        movw %ax, real_code_segment
        movw %ax, real_entry_ds
        calll real_main                 # never returns
1:      hlt
        jmp 1b

# ---------------------------------------------------------------- entries
# Entry i pushes its number (a 32-bit slot that becomes the chaining target)
# on the interrupted stack and goes to the common part.
        .section .text.real_entry,"ax",@progbits
# The data segment the entries load (the program's own, which is CS in a
# one-segment program); the start-up writes it.
        .globl real_entry_ds
        .type real_entry_ds, @object
real_entry_ds: .word 0
        .balign 8
        .globl real_entry_stubs
        .type real_entry_stubs, @object
real_entry_stubs:
        .set entry_number, 0
        .rept 16
        pushl $entry_number
        jmp real_entry_common
        .balign 8
        .set entry_number, entry_number + 1
        .endr

# Interrupted stack after the pushes below, from BP:
#   0 fs, 2 edi, 6 esi, 10 ebp, 14 esp, 18 ebx, 22 edx, 26 ecx, 30 eax,
#   34 es, 36 ds, 38 entry number / chaining target, 42 ip, 44 cs, 46 flags
real_entry_common:
        pushw %ds
        pushw %es
        pushal
        pushw %fs
        movw %sp, %bp
        movw %ss, %dx
        movw %cs:real_entry_ds, %ax
        movw %ax, %ds
        movw %ax, %es
        movw %dx, %fs
        cmpw %ax, %dx
        je 1f                           # our own code was interrupted: stay on its stack
        movw %ax, %ss
        movw real_entry_top, %sp
1:      movzwl %sp, %esp
        pushl real_interrupted_stack
        leaw 48(%bp), %ax
        movw %ax, real_interrupted_stack
        movw %dx, real_interrupted_stack+2
        pushw %dx                       # the interrupted SS (handlers may change FS)
        # The entry frame: the register record, then the chaining target.
        pushl $0
        pushw %fs:46(%bp)
        pushw %fs:34(%bp)
        pushw %fs:36(%bp)
        pushw %fs:10(%bp)
        pushw %fs:2(%bp)
        pushw %fs:6(%bp)
        pushw %fs:22(%bp)
        pushw %fs:26(%bp)
        pushw %fs:18(%bp)
        pushw %fs:30(%bp)
        movzwl %sp, %eax
        movzwl %fs:38(%bp), %ebx
        cld
        pushl %eax
        calll *real_handlers(,%ebx,4)
        addw $4, %sp
        movw %sp, %bx
        movw 24(%bx), %fs
        popw %fs:30(%bp)
        popw %fs:18(%bp)
        popw %fs:26(%bp)
        popw %fs:22(%bp)
        popw %fs:6(%bp)
        popw %fs:2(%bp)
        popw %fs:10(%bp)
        popw %fs:36(%bp)
        popw %fs:34(%bp)
        popw %fs:46(%bp)
        popl %fs:38(%bp)
        addw $2, %sp
        popl real_interrupted_stack
        cli
        movw %fs, %ax
        movw %ax, %ss
        movl %fs:14(%bp), %esp          # the interrupted code's high ESP
        movw %bp, %sp
        popw %fs
        cmpl $0, 38(%bp)
        jne 2f
        popal
        popw %es
        popw %ds
        addw $4, %sp
        iret
2:      popal                           # pass the call on: the target returns to
        popw %es                        # the interrupted code
        popw %ds
        lret

# ---------------------------------------------------------------- far interrupt call
# uint16_t real_far_interrupt(FarPtr target, Regs* r, uint16_t image):
# pushes `image` as the flags, calls `target` far with the registers of `r`,
# stores the registers it returns in `r` and returns its flags. An interrupt
# entry reached meanwhile from another stack starts below this call.
        .section .text.real_far_interrupt,"ax",@progbits
        .globl real_far_interrupt
real_far_interrupt:
        pushl %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        movw %sp, %bp                   # target 20, regs 24, image 28
        pushw real_entry_top
        leaw -256(%bp), %ax             # room for what the target pushes here
        movw %ax, real_entry_top
        movw 24(%bp), %si
        pushw 28(%bp)
        pushw %cs
        pushw $1f
        pushw 22(%bp)
        pushw 20(%bp)
        movw 28(%bp), %ax
        andw $0xFCFF, %ax               # IF and TF clear, as INT leaves them
        pushw %ax
        popfw
        movw 0(%si), %ax
        movw 2(%si), %bx
        movw 4(%si), %cx
        movw 6(%si), %dx
        movw 10(%si), %di
        movw 12(%si), %bp
        movw 16(%si), %es
        pushw 14(%si)
        movw 8(%si), %si
        popw %ds
        lret
1:      pushfw
        pushw %ds
        pushw %es
        pushw %bp
        pushw %si
        movw %ss, %si                   # the program's own stack, so its data segment
        movw %si, %ds
        movw %si, %es
        movzwl %sp, %esp
        movw %sp, %bp                   # si 0, bp 2, es 4, ds 6, flags 8, top 10, regs 36
        movw 36(%bp), %si
        movw %ax, 0(%si)
        movw %bx, 2(%si)
        movw %cx, 4(%si)
        movw %dx, 6(%si)
        movw 0(%bp), %ax
        movw %ax, 8(%si)
        movw %di, 10(%si)
        movw 2(%bp), %ax
        movw %ax, 12(%si)
        movw 6(%bp), %ax
        movw %ax, 14(%si)
        movw 4(%bp), %ax
        movw %ax, 16(%si)
        movzwl 8(%bp), %eax
        movw 10(%bp), %dx
        movw %dx, real_entry_top
        addw $12, %sp
        cld
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        retl

# void real_int21_final(uint16_t ax, uint16_t dx): INT 21h that does not return.
        .section .text.real_int21_final,"ax",@progbits
        .globl real_int21_final
real_int21_final:
        movl 8(%esp), %edx
        movl 4(%esp), %eax
        int $0x21
1:      hlt
        jmp 1b

# void real_call_on_stack(uint16_t sp, StackRoutine fn, void* arg)
        .section .text.real_call_on_stack,"ax",@progbits
        .globl real_call_on_stack
real_call_on_stack:
        pushl %ebp
        movl %esp, %ebp
        movzwl 8(%bp), %esp
        pushl %ebp
        movl 16(%bp), %eax
        pushl %eax
        calll *12(%bp)
        addl $4, %esp
        popl %esp
        popl %ebp
        retl
