// The settings loader against the resident controller QM_TSR itself: what
// arrives in its tables, and its refusals when they are full. (Here and not
// in tests/up, because this test executable links the whole system.)
#include <gtest/gtest.h>

#include "app/lib/catalog.h"
#include "pc/cpu.h"
#include "sim/boot.h"
#include "tsr/state.h"
#include "up/einstell.h"
#include "up/qmfkti15.h"
#include "tests/up/up_test.h"

using namespace uptest;

namespace {

struct Seen {
    uint8_t fkt;
    uint16_t dx, di;
};
std::vector<Seen> g_seen;
pc::FarPtr g_controller;

// In front of the controller: notes every driver call and passes it on.
void recorder(pc::Regs& r) {
    if (r.ax == up::QM_API_AX && r.bx == up::QM_SIGNATURE) g_seen.push_back({r.cl(), r.dx, r.di});
    pc::jump_to(g_controller, r);
}

struct Resident {
    sim::Pc pc;
    sim::Instance* tsr = nullptr;

    Resident() {
        app::register_deliverables();
        pc.put_file("C:\\QM\\@QM$USER.DAT", std::string(128, '\0'));
        pc.install_program("C:\\QM\\QM_TSR.EXE", "QM_TSR");
        EXPECT_EQ(pc.run("C:\\QM\\QM_TSR.EXE @S C:\\QM\\@QM$USER.DAT C:\\QM\\@QM$OUT1.DAT"), 0);
        for (auto& inst : pc.dos().instances)
            if (inst->resident && inst->program->name == "QM_TSR") tsr = inst.get();
        sim::Machine& m = pc.machine();
        g_controller = m.vector(0x15);
        m.set_vector(0x15, m.add_system_entry(sim::BIOS_SEG_FOR_HOST, &recorder));
        g_seen.clear();
    }
    tsr::State& state() { return *reinterpret_cast<tsr::State*>(pc.machine().mem.at(tsr->data_seg, 0)); }
    int load(const Eida& e) {
        pc.put_file("C:\\QM\\@QM$ADAT.DAT", e.bytes());
        return in_dos(pc, [] { return up::einstell("C:\\QM\\@QM$ADAT.DAT"); });
    }
    bool keyboard_masked() { return (pc.machine().pic.imr & 0x02) != 0; }
};

}  // namespace

TEST(EinstellWithQmTsr, FillsTheControllersTables) {
    Resident r;
    ASSERT_NE(r.tsr, nullptr);
    Eida e;
    e.filter = filter_section(1, {{0x3B, 0x0000}, {0x1E, 0x4020}});
    e.hotkey = hotkey_section(1, 0x26, 0x7820);
    e.mouse = mouse_section(1, 1);
    e.tna = list_section(1, 1, {0x1E61, 0x1C0D});
    e.tni = list_section(1, 0, {0x3062});
    e.nbeleg = nbeleg_section(1, {{0x3C, 0x0800, {0x2064, 0x2165, 0x2266}}});
    EXPECT_EQ(r.load(e), 0);
    tsr::State& st = r.state();
    EXPECT_EQ(st.iFiltAnz, 2);
    EXPECT_EQ(st.byFiltScan[1], 0x1E);
    EXPECT_EQ(st.wFiltStat[1], 0x4020);
    EXPECT_EQ(st.bySperrScan, 0x26);
    EXPECT_EQ(st.wSperrStat, 0x7820);
    EXPECT_EQ(st.byMaus, 1);
    EXPECT_EQ(st.iTnAAnz, 2);
    EXPECT_EQ(st.iTnARest, 1);
    EXPECT_EQ(st.iTnIAnz, 1);
    EXPECT_EQ(st.iNeuAnz, 1);
    EXPECT_EQ(st.wNeuLan[0], 3);
    EXPECT_EQ(st.bPruefen, 1);
    EXPECT_FALSE(r.keyboard_masked());
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.front().fkt, up::FKT_PRESENT);
    EXPECT_EQ(g_seen.back().fkt, up::FKT_WIN_LOADED);
    EXPECT_EQ(g_seen.size(), 1 + 6 + 1 + 1 + 4 + 3 + 8 + 1u);
}

TEST(EinstellWithQmTsr, FullTablesGiveTheirResults) {
    struct Case {
        const char* what;
        std::function<void(Eida&)> fill;
        int result;
        int16_t tsr::State::*count;
        int16_t kept;
    } cases[] = {
        {"301 filter entries", [](Eida& e) { e.filter = filter_section(1, keys_from(0, 301)); }, 400, &tsr::State::iFiltAnz, 300},
        {"141 after-login words", [](Eida& e) { e.tna = list_section(1, 0, words_from(1, 141)); }, 500, &tsr::State::iTnAAnz, 140},
        {"141 reassignments", [](Eida& e) {
             std::vector<Record> many;
             for (int i = 0; i < 141; ++i) many.push_back({uint16_t(i + 1), 0, {}});
             e.nbeleg = nbeleg_section(1, many);
         }, 700, &tsr::State::iNeuAnz, 140},
        {"1025 reassigned words", [](Eida& e) {
             e.nbeleg = nbeleg_section(1, {{0x3B, 0, words_from(1, 1000)}, {0x3C, 0, words_from(1, 25)}});
         }, 800, &tsr::State::iNeuAnz, 2},
    };
    for (const Case& c : cases) {
        Resident r;
        ASSERT_NE(r.tsr, nullptr);
        Eida e;
        c.fill(e);
        EXPECT_EQ(r.load(e), c.result) << c.what;
        EXPECT_EQ(r.state().*c.count, c.kept) << c.what;
        EXPECT_FALSE(r.keyboard_masked()) << c.what;
        if (c.count != &tsr::State::iTnAAnz) {
            EXPECT_EQ(r.state().bPruefen, 1) << c.what << ": key checking on after a table section";
        }
    }
}
