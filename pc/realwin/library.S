# A library's start and its exports' common entry. Windows enters a library
# on the caller's stack (SS is the calling task's) with any DS; the compiled
# code needs DS = SS = DGROUP, so the entry loads DGROUP and moves to the
# library's own stack, at realwin_stack_top: an entry reached while an
# outer one waits in a call out to Windows starts below the waiting frame.
        .code16
        .section .note.GNU-stack,"",@progbits

        .section .realwin_stack,"aw",@nobits
        .balign 16
        .space 4096
        .globl realwin_stack_initial
realwin_stack_initial:

# The load: Windows calls the entry point with DI the instance, CX the local
# heap's size and ES:SI the command line; it goes on as export 0.
        .section .text.realwin_start,"ax",@progbits
        .globl realwin_library_entry
realwin_library_entry:
        pushw %ds
        .byte 0xB8                      # movw $DGROUP, %ax
realwin_dgroup_load:
        .word 0xFFFF
        movw %ax, %ds
        movw %di, realwin_load_registers
        movw %cx, realwin_load_registers+2
        movw %si, realwin_load_registers+4
        movw %es, realwin_load_registers+6
        popw %ds
        pushw $0
        jmp realwin_export_common

# Caller's stack from BP: 2 ordinal, 4 return address, 8 arguments.
        .section .text.realwin_export_common,"ax",@progbits
        .globl realwin_export_common
realwin_export_common:
        pushw %bp
        movw %sp, %bp
        pushw %ds
        pushw %es
        pushl %esi
        pushl %edi
        pushl %ebx
        .byte 0xB8                      # movw $DGROUP, %ax
realwin_dgroup_export:
        .word 0xFFFF
        movw %ax, %ds
        movw %ax, %es
        movw %ss, %dx
        movl %esp, %ecx
        movw %dx, %fs
        movw realwin_stack_top, %si     # the top as this entry found it
        cmpw %ax, %dx
        je 2f
        cli                             # from another stack: ours, below any frame that waits
        movw %ax, %ss
        movw %si, %sp
        sti
        movw %dx, %bx                   # calls out go back to the caller's stack
        jmp 3f
2:      xorw %bx, %bx                   # on our own stack already: calls out stay here
3:      movzwl %sp, %esp
        pushw %si                       # the top to give back
        pushw %dx                       # the stack to return on
        pushl %ecx
        pushw realwin_caller_ss
        pushw realwin_caller_sp
        movw %bx, realwin_caller_ss
        movw %cx, realwin_caller_sp
        leaw 8(%bp), %ax
        movzwl %ax, %eax
        pushl %eax
        movzwl %dx, %eax
        pushl %eax
        movzwl %fs:2(%bp), %eax
        pushl %eax
        cld
        calll realwin_export            # EAX the result, EDX the argument bytes
        addw $12, %sp
        movw %dx, %cx
        movl %eax, %edx
        shrl $16, %edx
        popw realwin_caller_sp
        popw realwin_caller_ss
        popl %ebx
        popw %si
        popw realwin_stack_top
        cli
        movw %si, %ss
        movl %ebx, %esp
        sti
        popl %ebx
        popl %edi
        popl %esi
        popw %es
        popw %ds
        popw %bp
        addw $2, %sp                    # the ordinal
        popl %ebx                       # the return address goes above the arguments
        addw %cx, %sp
        pushl %ebx
        lret

        .section .data.realwin_load,"aw",@progbits
        .globl realwin_load_registers
realwin_load_registers: .word 0, 0, 0, 0
