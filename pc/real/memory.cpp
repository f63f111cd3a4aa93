// Far memory on real DOS: FS reaches the other segment (the interrupt entries
// keep the interrupted code's FS).
#include "pc/memory.h"

#include "pc/real/real.h"

namespace pc {

uint8_t peekb(uint16_t seg, uint16_t off) {
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(v) : "r"(seg), "r"(uint32_t(off)) : "memory");
    return v;
}
uint16_t peekw(uint16_t seg, uint16_t off) {
    if (off == 0xFFFF) return uint16_t(peekb(seg, off) | (peekb(seg, 0) << 8));
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0" : "=r"(v) : "r"(seg), "r"(uint32_t(off)) : "memory");
    return v;
}
void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%k1)" : : "r"(seg), "r"(uint32_t(off)), "q"(value) : "memory");
}
void pokew(uint16_t seg, uint16_t off, uint16_t value) {
    if (off == 0xFFFF) {
        pokeb(seg, off, uint8_t(value));
        pokeb(seg, 0, uint8_t(value >> 8));
        return;
    }
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%k1)" : : "r"(seg), "r"(uint32_t(off)), "r"(value) : "memory");
}

void far_read(FarPtr src, void* dst, uint16_t count) {
    uint32_t si = src.off, di = real::near_offset(dst), cx = count;
    asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\trep movsb\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(cx)
                 : "r"(src.seg)
                 : "memory");
}

void far_write(FarPtr dst, const void* src, uint16_t count) {
    uint32_t si = real::near_offset(src), di = dst.off, cx = count;
    asm volatile("pushw %%es\n\tmovw %w3, %%es\n\trep movsb\n\tpopw %%es"
                 : "+S"(si), "+D"(di), "+c"(cx)
                 : "r"(dst.seg)
                 : "memory");
}

void far_copy(FarPtr dst, FarPtr src, uint16_t count) {
    if (count == 0) return;
    uint32_t d = linear(dst), s = linear(src);
    bool backwards = d > s && d < s + count;
    uint32_t si = backwards ? uint32_t(src.off + count - 1) : src.off;
    uint32_t di = backwards ? uint32_t(dst.off + count - 1) : dst.off, cx = count;
    uint16_t ds = src.seg, es = dst.seg;
    if (backwards)
        asm volatile("std\n\tpushw %%ds\n\tpushw %%es\n\tmovw %w3, %%ds\n\tmovw %w4, %%es\n\trep movsb\n\t"
                     "popw %%es\n\tpopw %%ds\n\tcld"
                     : "+S"(si), "+D"(di), "+c"(cx)
                     : "r"(ds), "r"(es)
                     : "memory");
    else
        asm volatile("pushw %%ds\n\tpushw %%es\n\tmovw %w3, %%ds\n\tmovw %w4, %%es\n\trep movsb\n\t"
                     "popw %%es\n\tpopw %%ds"
                     : "+S"(si), "+D"(di), "+c"(cx)
                     : "r"(ds), "r"(es)
                     : "memory");
}

}  // namespace pc
