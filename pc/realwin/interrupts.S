# Interrupt entries of a Windows module (an INT 15h handler of a task): entry
# K serves the handler of run-time entry K (pc::make_entry); DOS function
# 25h is given this entry instead of the far Pascal one (cpu.cpp). The
# handler is called with the interrupted registers; it returns from the
# interrupt, or passes the call on (pc::jump_to) with the registers as it
# leaves them. It runs with DS = SS = DGROUP: reached from another stack, on
# the module's own, below any frame that waits in a call out.
        .code16
        .section .note.GNU-stack,"",@progbits
        .section .text.realwin_interrupts,"ax",@progbits
        .balign 8
        .globl realwin_interrupt_entries
realwin_interrupt_entries:
        .irp k, 0,1,2,3,4,5,6,7
        pushl $\k
        jmp realwin_interrupt_common
        .balign 8
        .endr

# Interrupted stack from BP:
#   0 fs, 2 edi, 6 esi, 10 ebp, 14 esp, 18 ebx, 22 edx, 26 ecx, 30 eax,
#   34 es, 36 ds, 38 entry / chaining target, 42 ip, 44 cs, 46 flags
realwin_interrupt_common:
        pushw %ds
        pushw %es
        pushal
        pushw %fs
        movw %sp, %bp
        movw %ss, %dx
        .byte 0xB8                      # movw $DGROUP, %ax
realwin_dgroup_interrupt:
        .word 0xFFFF
        movw %ax, %ds
        movw %ax, %es
        movw %dx, %fs
        movl %esp, %ecx
        movw realwin_stack_top, %si
        xorw %bx, %bx
        cmpw %ax, %dx
        je 1f
        cli
        movw %ax, %ss
        movw %si, %sp
        movw %dx, %bx
1:      movzwl %sp, %esp
        pushw %si                       # the top to give back
        pushw %dx                       # the interrupted stack
        pushl %ecx
        pushw realwin_caller_ss
        pushw realwin_caller_sp
        movw %bx, realwin_caller_ss
        movw %cx, realwin_caller_sp
        # The register record, then the chaining target (0: return).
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
        sti
        cld
        pushl %eax
        pushl %ebx
        calll realwin_interrupt         # (entry, record)
        addw $8, %sp
        movw %sp, %bx
        movw 32(%bx), %fs               # the interrupted stack, past the record, its target and 12 bytes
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
        popw realwin_caller_sp
        popw realwin_caller_ss
        popl %ecx
        popw %dx
        popw realwin_stack_top
        cli
        movw %dx, %ss
        movl %ecx, %esp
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
