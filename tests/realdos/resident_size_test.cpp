// The controller's resident size on the virtual PC is that of its real DOS
// build: the program as linked, its global record and its popup stack.
#include <gtest/gtest.h>

#include <iostream>

#include "app/lib/catalog.h"
#include "sim/harness.h"
#include "tsr/state.h"

namespace {

constexpr uint32_t PSP_BYTES = 256;
constexpr uint32_t POPUP_STACK_BYTES = tsr::POPUP_STACK_SIZE;

// Rounds up, since DOS hands out memory in paragraphs of 16 bytes: 16 bytes give 1 paragraph, 17
// give 2.
uint32_t paragraphs_of(uint32_t bytes) { return (bytes + 15) / 16; }

TEST(ResidentSize, TheControllerKeepsWhatItsRealBuildKeeps) {
    app::RealSize real = app::real_size("QM_TSR");
    if (real.code_size == 0) GTEST_SKIP() << "the real DOS build is off (QM_REALDOS)";
    app::register_deliverables();
    sim::Pc pc;
    pc.install_program("C:\\QM_TSR.EXE", "QM_TSR");
    ASSERT_EQ(pc.run("QM_TSR @s U.DAT O.DAT"), 0);
    const sim::Instance* resident = nullptr;
    for (auto& i : pc.dos().instances)
        if (i->resident) resident = i.get();
    ASSERT_NE(resident, nullptr);
    // The memory control block lies one paragraph below the PSP, and its word at offset 3 is the
    // block's length in paragraphs. The shift turns the segment into a linear address.
    uint32_t kept = uint32_t(pc.machine().mem.read16((uint32_t(resident->psp - 1) << 4) + 3)) * 16;
    // The program and the record with its stack are rounded up separately, so each may add up to
    // 15 bytes: a program of 1001 bytes counts as 63 paragraphs, 1008 bytes.
    uint32_t expected = PSP_BYTES + paragraphs_of(real.code_size) * 16 +
                        paragraphs_of(sizeof(tsr::State) + POPUP_STACK_BYTES) * 16;
    EXPECT_EQ(kept, expected);
    std::cout << "QM_TSR resident: " << kept << " bytes = PSP " << PSP_BYTES << " + program " << real.code_size
              << " (code " << real.text << ", constants " << real.rodata << ", data " << real.data << ", zeroed "
              << real.bss << ", stack " << real.stack << ") + record " << sizeof(tsr::State) << " + popup stack "
              << POPUP_STACK_BYTES << ", rounded to paragraphs\n";
}

}  // namespace
