# The launcher's INT 21h handler: Wine does not hand a 16-bit program's exit
# code to the host, so the launcher notes each AH=4Ch call (the caller's DS,
# its instance, and AX) before passing the call on to DOS.
        .code16
        .section .note.GNU-stack,"",@progbits
        .section .text.runwin_int21,"ax",@progbits
runwin_int21:
        subw $4, %sp                    # room for the previous handler's address
        pushw %bp
        movw %sp, %bp                   # 2 that room, 6 the interrupt's return
        pushw %ds
        pushw %bx
        .byte 0xBB                      # movw $DGROUP, %bx
realwin_dgroup_int21:
        .word 0xFFFF
        movw %bx, %ds
        cmpb $0x4C, %ah
        jne 1f
        movw runwin_exit_count, %bx
        andw $31, %bx
        shlw $2, %bx
        pushw %ax
        movw -2(%bp), %ax
        movw %ax, runwin_exits(%bx)
        popw %ax
        movw %ax, runwin_exits+2(%bx)
        incw runwin_exit_count
1:      movw runwin_old21, %bx
        movw %bx, 2(%bp)
        movw runwin_old21+2, %bx
        movw %bx, 4(%bp)
        popw %bx
        popw %ds
        popw %bp
        lret                            # into the previous handler

# void runwin_hook_int21(); void runwin_unhook_int21();
        .globl runwin_hook_int21
runwin_hook_int21:
        pushl %ebx
        pushw %es
        movw $0x3521, %ax
        int $0x21
        movw %bx, runwin_old21
        movw %es, runwin_old21+2
        pushw %ds
        movw %cs, %ax
        movw %ax, %ds
        movw $runwin_int21, %dx
        movw $0x2521, %ax
        int $0x21
        popw %ds
        popw %es
        popl %ebx
        retl

        .globl runwin_unhook_int21
runwin_unhook_int21:
        pushw %ds
        movw runwin_old21, %dx
        movw runwin_old21+2, %ax
        movw %ax, %ds
        movw $0x2521, %ax
        int $0x21
        popw %ds
        retl

        .section .data.runwin_int21,"aw",@progbits
        .balign 4
        .globl runwin_exits, runwin_exit_count
runwin_old21: .long 0
runwin_exit_count: .word 0
        .balign 4
runwin_exits: .space 32 * 4
