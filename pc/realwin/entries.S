# The far entries of a Windows module: entry N is exported under ordinal N
# (qmne writes the entry table from the symbols realwin_entry_N); 17-24 are
# handed out at run time (pc::make_entry). Each pushes
# its ordinal and goes on to realwin_export_common, which the module's kind
# provides (task.S or library.S).
        .code16
        .section .note.GNU-stack,"",@progbits
        .set CALL_ROOM, 512             # a call out's words and Windows' frames below SP
        .section .text.realwin_entries,"ax",@progbits
        .balign 8
        .irp n, 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24
        .globl realwin_entry_\n
realwin_entry_\n:
        pushw $\n
        jmp realwin_export_common
        .balign 8
        .endr

# uint32_t realwin_far_call(uint32_t target, const uint16_t* words, uint32_t count):
# pushes `count` words in order and calls `target` far (a far pointer, or with
# a zero selector the offset of an import's far pointer in the code segment).
# The call runs on the stack the module was entered on (realwin_caller_ss:sp)
# when the module runs on a stack of its own, so that what Windows calls
# meanwhile sees its task's stack; an entry of the module reached during the
# call starts below this frame (realwin_stack_top). The result is DX:AX.
        .section .text.realwin_far_call,"ax",@progbits
        .globl realwin_far_call
realwin_far_call:
        pushl %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        movl %esp, %ebp                 # target 20, words 24, count 28
        movl 20(%ebp), %eax
        testl $0xFFFF0000, %eax
        jnz 1f
        movl %cs:(%eax), %eax           # an import: its far pointer in the code
1:      movl %eax, realwin_call_target
        movl 24(%ebp), %esi
        movl 28(%ebp), %ecx
        pushw realwin_stack_top
        movw %ss, %bx
        movw %sp, %di
        movw realwin_caller_ss, %dx
        orw %dx, %dx
        jnz 1f
        leaw -CALL_ROOM(%di), %ax       # the call stays on this stack: entries meanwhile
        movw %ax, realwin_stack_top     # start below it and Windows' frames
        jmp 2f
1:      movw %sp, realwin_stack_top     # entries meanwhile start below this frame
        cli
        movw %dx, %ss
        movw realwin_caller_sp, %sp
        sti
2:      pushw %bx
        pushw %di
        jcxz 4f
3:      pushw (%si)
        addw $2, %si
        loop 3b
4:      lcall *realwin_call_target
        popw %di
        popw %bx
        cli
        movw %bx, %ss
        movw %di, %sp
        sti
        movw %bx, %ds
        movw %bx, %es
        cld
        popw realwin_stack_top
        movzwl %ax, %eax
        shll $16, %edx
        orl %edx, %eax
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        retl

# The state of the stack switch is initialised data: the start-up zeroes the
# module's other data while these are in use.
        .section .data.realwin_far_call,"aw",@progbits
        .balign 4
        .globl realwin_call_target, realwin_stack_top, realwin_caller_ss, realwin_caller_sp
realwin_call_target: .long 0
realwin_stack_top: .word realwin_stack_initial
realwin_caller_ss: .word 0
realwin_caller_sp: .word 0

# void realwin_int_N(pc::Regs* r): software interrupt N with the registers of
# `r` (DS and ES selectors), and the registers and flags it returns in `r`.
# The compiled code runs with DS = SS, which gives DS back afterwards.
        .macro int_stub n
        .section .text.realwin_int_\n,"ax",@progbits
        .globl realwin_int_\n
realwin_int_\n:
        pushl %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        movl 20(%esp), %ebx
        pushw %ds
        pushw %bx
        movw 0(%bx), %ax
        movw 4(%bx), %cx
        movw 6(%bx), %dx
        movw 8(%bx), %si
        movw 10(%bx), %di
        movw 16(%bx), %es
        pushw 14(%bx)
        pushw 2(%bx)
        popw %bx
        popw %ds
        int $\n
        pushfw
        pushw %ds
        pushw %bx
        movw %sp, %bp
        movw %ss, %bx
        movw %bx, %ds
        movw 6(%bp), %bx
        movw %ax, 0(%bx)
        movw %cx, 4(%bx)
        movw %dx, 6(%bx)
        movw %si, 8(%bx)
        movw %di, 10(%bx)
        movw %es, 16(%bx)
        popw 2(%bx)
        popw 14(%bx)
        popw 18(%bx)
        addw $2, %sp
        popw %ds
        movw %ds, %ax
        movw %ax, %es
        cld
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        retl
        .endm
        .irp n, 0x10,0x15,0x16,0x1A,0x21,0x2F,0x33
        int_stub \n
        .endr
