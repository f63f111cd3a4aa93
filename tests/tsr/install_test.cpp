// Installation: the vectors hooked through DOS in their order, the previous
// handlers kept, and the memory kept resident.
#include <gtest/gtest.h>

#include "sim/boot.h"
#include "sim/dos/programs.h"
#include "tests/tsr/fixture.h"
#include "tsr/qm_tsr.h"

using namespace tsrtest;

namespace {

TEST(Install, HooksThroughDosInOrderAndStaysResident) {
    std::vector<pc::FarPtr> bios_vectors;
    Controller c(Options{.before_install =
                             [&](sim::Machine& m) {
                                 for (uint8_t n : {0x08, 0x09, 0x13, 0x15, 0x28, 0x16}) bios_vectors.push_back(m.vector(n));
                             },
                         .spies_before = {0x21}});
    std::vector<uint16_t> vector_calls;
    uint16_t kept_paragraphs = 0;
    for (const auto& r : c.spies_before.at(0)->calls) {
        if (r.ah() == 0x25 || r.ah() == 0x35) vector_calls.push_back(r.ax);
        if (r.ah() == 0x31) kept_paragraphs = r.dx;
    }
    EXPECT_EQ(vector_calls, (std::vector<uint16_t>{0x3508, 0x2508, 0x3509, 0x2509, 0x3513, 0x2513, 0x3515, 0x2515,
                                                   0x3528, 0x2528, 0x3516}));
    const tsr::State& st = c.state();
    const tsr::Hook* hooks[] = {&st.int08, &st.int09, &st.int13, &st.int15, &st.int28};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hooks[i]->previous, bios_vectors[size_t(i)]) << i;
        EXPECT_EQ(hooks[i]->hooked, 1) << i;
    }
    EXPECT_EQ(st.pOld16, bios_vectors[5]);
    EXPECT_EQ(c.m().vector(0x16), bios_vectors[5]);  // read, not hooked
    for (uint8_t n : {0x08, 0x09, 0x13, 0x15, 0x28}) EXPECT_EQ(c.m().vector(n).seg, c.resident().code_seg) << int(n);

    // Kept: from the PSP to the end of the record plus the popup stack, in paragraphs.
    uint32_t expected =
        uint32_t(c.resident().data_seg - c.resident().psp) + (sizeof(tsr::State) + tsr::POPUP_STACK_SIZE + 15) / 16;
    EXPECT_EQ(kept_paragraphs, expected);
    uint16_t mcb_paragraphs = c.m().mem.read16((uint32_t(c.resident().psp - 1) << 4) + 3);
    EXPECT_EQ(mcb_paragraphs, expected);
    EXPECT_EQ(c.pc.dos().last_exit, 0x0300);  // resident, exit code 0
    EXPECT_EQ(st.pInDos, (pc::FarPtr{sim::DOS_INDOS_OFFSET, sim::DOS_SEG}));
}

TEST(Install, SoundSwitchFromTheCommandLine) {
    struct Case {
        const char* tail;
        uint16_t ton;
    };
    for (Case k : {Case{" t", 1}, Case{" T", 1}, Case{" x", 0}, Case{"", 0}}) {
        sim::Pc pc;
        pc.install_program("C:\\QM_TSR.EXE", "QM_TSR");
        sim::programs().add("QM_TSR", tsr::qm_tsr_image);
        ASSERT_EQ(pc.run(std::string("QM_TSR @s U.DAT O.DAT") + k.tail), 0);
        const sim::Instance* inst = nullptr;
        for (auto& i : pc.dos().instances)
            if (i->resident) inst = i.get();
        ASSERT_NE(inst, nullptr);
        const auto& st = *reinterpret_cast<const tsr::State*>(pc.machine().mem.at(inst->data_seg, 0));
        EXPECT_EQ(st.ton, k.ton) << k.tail;
        EXPECT_EQ(std::string(st.byUDaNam), "U.DAT");
        EXPECT_EQ(st.nouser, 1);  // no such file
    }
}

}  // namespace
