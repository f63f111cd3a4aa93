// No INT 10h call, with any registers, may reach memory it does not own: the
// BIOS data area and video memory change, nothing else does.
#include <vector>

#include "tests/video/video_test.h"

using namespace sim;
using namespace videotest;

namespace {

bool owned_by_video(uint32_t a) { return (a >= 0x400 && a < 0x500) || (a >= 0xA0000 && a < 0xC0000); }

std::vector<uint32_t> changed_outside_video(const std::vector<uint8_t>& before, const Memory& mem) {
    std::vector<uint32_t> changed;
    for (uint32_t a = 0; a < MEMORY_SIZE; ++a) {
        if (!owned_by_video(a) && mem.read8(a) != before[a]) changed.push_back(a);
    }
    return changed;
}

std::vector<uint8_t> snapshot(const Memory& mem) {
    std::vector<uint8_t> bytes(MEMORY_SIZE);
    for (uint32_t a = 0; a < MEMORY_SIZE; ++a) bytes[a] = mem.read8(a);
    return bytes;
}

// Registers at the edges: zero, the last row or column, one past, all ones.
pc::Regs edge_call(uint8_t ah, uint16_t value) {
    pc::Regs r{};
    r.ax = uint16_t((ah << 8) | (value & 0xFF));
    r.bx = r.cx = r.dx = r.bp = value;
    r.es = 0xA000;
    if (ah == 0x10) r.dx &= 0x7FFF;  // palette tables are written at ES:DX
    return r;
}

class AnyCall : public ::testing::TestWithParam<uint8_t> {};

TEST_P(AnyCall, TouchesOnlyVideoMemoryAndTheBiosDataArea) {
    const uint8_t mode = GetParam();
    Pc pc;
    std::vector<uint32_t> changed;
    uint8_t mode_after = 0;
    run_program(pc, [&] {
        Memory& mem = pc.machine().mem;
        int10(mode);
        int10(0x0E00 | 'x');
        std::vector<uint8_t> before = snapshot(mem);
        const uint16_t last_cell =
            pc::word(uint8_t(screen_rows(pc.machine()) - 1), uint8_t(screen_columns(pc.machine()) - 1));
        for (int ah = 0x01; ah <= 0x20; ++ah) {
            for (uint16_t value : {0x0000, 0x0018, 0x0019, 0x004F, 0x0050, 0x00FF, 0x07FF, 0x7FFF, 0x8000, 0xFFFF}) {
                // Every page's cursor on its last cell, so that repeat counts run past the end.
                for (uint16_t page = 0; page < 8; ++page) int10(0x0200, uint16_t(page << 8), 0, last_cell);
                pc::Regs r = edge_call(uint8_t(ah), value);
                pc::int86(0x10, r);
            }
        }
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return uint16_t(seed >> 12);
        };
        // Repeat counts and string lengths stay short here; the edge calls
        // above take them to FFFFh.
        for (int i = 0; i < 3000; ++i) {
            pc::Regs r{};
            uint8_t ah = uint8_t(1 + next() % 0x1F);
            r.ax = uint16_t((ah << 8) | (next() & 0xFF));
            r.bx = next(), r.cx = uint16_t(next() & 0x3FF), r.dx = next(), r.bp = next();
            r.es = 0xA000;
            if (ah == 0x10) r.dx &= 0x7FFF;
            if (ah == 0x0E && r.al() == 0x07) continue;  // a bell takes an eighth of a second
            pc::int86(0x10, r);
        }
        changed = changed_outside_video(before, mem);
        mode_after = int10(0x0F00).al();
    });
    EXPECT_TRUE(changed.empty()) << changed.size() << " bytes, the first at " << std::hex << changed[0];
    EXPECT_EQ(mode_after & 0x7F, mode);
    // The readout copes with whatever the calls left.
    Machine& m = pc.machine();
    EXPECT_EQ(screen_text(m).size(), size_t(screen_rows(m)));
    (void)screen_cursor(m);
    EXPECT_EQ(screen_pixels(m).colour.size(), screen_is_graphics(m) ? size_t(find_video_mode(mode)->width) *
                                                                          find_video_mode(mode)->height
                                                                    : 0u);
}

INSTANTIATE_TEST_SUITE_P(Video, AnyCall,
                         ::testing::Values(0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0D, 0x0E, 0x10, 0x12,
                                           0x13),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

TEST(Robustness, ProgramsChangingCrtcStartOrPagesDoNotBreakTheReadout) {
    Pc pc;
    run_program(pc, [&] {
        int10(0x0012);
        pc::outb(0x3D4, 0x0C);
        pc::outb(0x3D5, 0xFF);  // display start near the end of the planes
        pc::outb(0x3D4, 0x0D);
        pc::outb(0x3D5, 0xF0);
        int10(0x0C0F, 0, 639, 479);
        pc::outb(0x3CE, 0x44);  // an index the controller lacks
        pc::outb(0x3CF, 0x12);
        pc::outb(0x3C4, 0xFF);
        pc::outb(0x3C5, 0x12);
    });
    EXPECT_EQ(screen_pixels(pc.machine()).colour.size(), 640u * 480u);
    run_program(pc, [&] {
        int10(0x0003);
        pc::outb(0x3D4, 0x0C);
        pc::outb(0x3D5, 0xFF);
    });
    EXPECT_EQ(screen_cells(pc.machine()).size(), 80u * 25u);
    EXPECT_EQ(screen_text(pc.machine()).size(), 25u);
}

}  // namespace
