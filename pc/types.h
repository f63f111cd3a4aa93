// Basic machine types shared by every program: far pointers and the register record.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace pc {

// A real-mode far pointer; offset first, as it lies in memory.
struct FarPtr {
    uint16_t off;
    uint16_t seg;
};

constexpr uint32_t linear(FarPtr p) { return ((uint32_t(p.seg) << 4) + p.off) & 0xFFFFFu; }
constexpr bool operator==(FarPtr a, FarPtr b) { return a.off == b.off && a.seg == b.seg; }
constexpr bool is_null(FarPtr p) { return p.off == 0 && p.seg == 0; }

// CPU flag bits.
constexpr uint16_t FLAG_CF = 0x0001;
constexpr uint16_t FLAG_PF = 0x0004;
constexpr uint16_t FLAG_ZF = 0x0040;
constexpr uint16_t FLAG_SF = 0x0080;
constexpr uint16_t FLAG_IF = 0x0200;
constexpr uint16_t FLAG_DF = 0x0400;

constexpr uint8_t lo(uint16_t w) { return uint8_t(w & 0xFF); }
constexpr uint8_t hi(uint16_t w) { return uint8_t(w >> 8); }
constexpr uint16_t word(uint8_t high, uint8_t low) { return uint16_t((high << 8) | low); }

// The registers an interrupt handler receives and a software interrupt takes.
// `flags` is the flags image the interrupt return restores: a handler that
// reports through CF or ZF changes it, as a real handler does with RETF 2.
struct Regs {
    uint16_t ax, bx, cx, dx, si, di, bp, ds, es, flags;

    uint8_t al() const { return lo(ax); }
    uint8_t ah() const { return hi(ax); }
    uint8_t bl() const { return lo(bx); }
    uint8_t bh() const { return hi(bx); }
    uint8_t cl() const { return lo(cx); }
    uint8_t ch() const { return hi(cx); }
    uint8_t dl() const { return lo(dx); }
    uint8_t dh() const { return hi(dx); }
    void set_al(uint8_t v) { ax = word(ah(), v); }
    void set_ah(uint8_t v) { ax = word(v, al()); }
    void set_bl(uint8_t v) { bx = word(bh(), v); }
    void set_bh(uint8_t v) { bx = word(v, bl()); }
    void set_cl(uint8_t v) { cx = word(ch(), v); }
    void set_ch(uint8_t v) { cx = word(v, cl()); }
    void set_dl(uint8_t v) { dx = word(dh(), v); }
    void set_dh(uint8_t v) { dx = word(v, dl()); }

    bool carry() const { return (flags & FLAG_CF) != 0; }
    bool zero() const { return (flags & FLAG_ZF) != 0; }
    void set_carry(bool on) { flags = on ? uint16_t(flags | FLAG_CF) : uint16_t(flags & ~FLAG_CF); }
    void set_zero(bool on) { flags = on ? uint16_t(flags | FLAG_ZF) : uint16_t(flags & ~FLAG_ZF); }
};

}  // namespace pc
