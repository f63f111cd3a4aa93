# A task's start and its callbacks' common entry. A task runs on its own
# stack in its own DGROUP (DS = SS); a callback of it (a window procedure)
# is entered on that stack and sets DS from SS.
        .code16
        .section .note.GNU-stack,"",@progbits

# The stack of interrupt entries reached from other tasks' stacks (a
# handler's compiled code needs DS = SS); while the task waits in a call
# out, they start below its frame instead.
        .section .realwin_stack,"aw",@nobits
        .balign 16
        .space 2048
        .globl realwin_stack_initial
realwin_stack_initial:

        .section .text.realwin_start,"ax",@progbits
        .globl _start
_start:
        .byte 0x9A                      # lcall InitTask
realwin_import_KERNEL_91_start:
        .word 0xFFFF, 0
        orw %ax, %ax
        jz 9f
        movw %es, %cx
        movw %ds, %ax
        movw %ax, %es
        movzwl %sp, %esp
        movzwl %dx, %eax                # nCmdShow
        pushl %eax
        movzwl %cx, %eax                # the command line
        pushl %eax
        movzwl %bx, %eax
        pushl %eax
        movzwl %si, %eax                # the previous instance
        pushl %eax
        movzwl %di, %eax                # the instance
        pushl %eax
        cld
        calll realwin_task_start
        movb $0x4C, %ah
        int $0x21
9:      movw $0x4CFF, %ax
        int $0x21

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
        movw %ss, %ax
        movw %ax, %ds
        movw %ax, %es
        movl %esp, %ecx
        movzwl %sp, %esp
        pushl %ecx
        leaw 8(%bp), %dx
        movzwl %dx, %edx
        pushl %edx
        movzwl %ax, %eax
        pushl %eax
        movzwl 2(%bp), %eax
        pushl %eax
        cld
        calll realwin_export            # EAX the result, EDX the argument bytes
        addw $12, %sp
        movw %dx, %cx
        movl %eax, %edx
        shrl $16, %edx
        popl %ebx
        movl %ebx, %esp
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
