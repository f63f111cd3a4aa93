# The gate of code segment SEG (assembled once per segment, -DSEG=n), for
# programs whose code spans several segments: a slot of a function in another
# segment pushes the slot's index and jumps here. The caller's return offset
# and CS go on a shadow stack in the data segment, the callee is entered with
# a far return and comes back to qm_ret_gate (at the same offset in every
# segment), which far-returns to the caller. Arguments on the stack stay
# where they are; EAX and EDX carry the result through.
        .code16
        .section .note.GNU-stack,"",@progbits
#define CAT(a, b) a##b
#define NAME(a, b) CAT(a, b)
        .section .text.qm_gate,"ax",@progbits
        .globl NAME(qm_far_dispatch, SEG)
NAME(qm_far_dispatch, SEG):             # [index:2][return:4][arguments]
        subw $2, %sp
        pushl %ebx
        pushl %esi                      # [esi:4][ebx:4][pad:2][index:2][return:4]
        movl qm_shadow_top, %esi
        addl $8, qm_shadow_top          # an interrupt that nests here comes back before it is written
        movl 12(%esp), %ebx
        movl %ebx, (%esi)
        movw %cs, 4(%esi)
        movl $qm_ret_gate_off, 12(%esp) # the callee returns to the gate
        movzwl 10(%esp), %ebx
        movl qm_far_table(,%ebx,4), %ebx
        movl %ebx, 8(%esp)              # [esi][ebx][offset:2][segment:2][gate:4]
        popl %esi
        popl %ebx
        lretw
        .globl NAME(qm_ret_gate, SEG)
NAME(qm_ret_gate, SEG):                 # the callee's retl came here
        subw $4, %sp
        pushl %esi
        pushl %ebx
        movl qm_shadow_top, %esi
        subl $8, %esi
        movl (%esi), %ebx
        movw %bx, 8(%esp)
        movw 4(%esi), %bx
        movw %bx, 10(%esp)
        movl %esi, qm_shadow_top        # released once read
        popl %ebx
        popl %esi
        lretw
