// The settings loader against a controller that records every driver call.
#include <gtest/gtest.h>

#include "pc/dos.h"
#include "sim/boot.h"
#include "up/einstell.h"
#include "up/qmfkti15.h"
#include "up_test.h"

using namespace uptest;

namespace {

const char* const FILE_NAME = "C:\\@QM$ADAT.DAT";

struct Call {
    uint8_t fkt;
    uint16_t dx, di;
    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << "{" << int(c.fkt) << ", " << std::hex << c.dx << ", " << c.di << std::dec << "}";
}

// A resident controller with the capacities of the driver API tables that
// answers in the low half of the status byte and records what it is sent.
struct FakeController {
    std::vector<Call> calls;
    int filters = 0, tna = 0, tni = 0, records = 0, pool = 0;
    int filter_room = 300, tna_room = 140, tni_room = 1024, record_room = 140, pool_room = 1024;
    bool masked = false;
    bool checking = false;
    int answer_calls = 1 << 30;  // stops answering after this many calls
    uint8_t refuse_with_bit_2 = 0;  // a function answered with the "no user" bit

    uint8_t handle(uint8_t fkt, uint16_t& dx_out) {
        if (fkt == refuse_with_bit_2) return 0x05;
        auto append = [](int& count, int room) -> uint8_t {
            if (count >= room) return 0x03;
            ++count;
            return 0x01;
        };
        switch (fkt) {
            case up::FKT_PRESENT: dx_out = up::QM_PRESENCE_REPLY; return 0x01;
            case up::FKT_CHECK_ON: checking = true; return 0x01;
            case up::FKT_KBD_OFF: masked = true; return 0x01;
            case up::FKT_KBD_ON: masked = false; return 0x01;
            case up::FKT_FILTER_CLEAR: filters = 0; return 0x01;
            case up::FKT_FILTER_ADD: return append(filters, filter_room);
            case up::FKT_TNA_CLEAR: tna = 0; return 0x01;
            case up::FKT_TNA_ADD: return append(tna, tna_room);
            case up::FKT_TNI_CLEAR: tni = 0; return 0x01;
            case up::FKT_TNI_ADD: return append(tni, tni_room);
            case up::FKT_NEU_CLEAR: records = pool = 0; return 0x01;
            case up::FKT_NEU_NEW: return append(records, record_room);
            case up::FKT_NEU_APPEND: return append(pool, pool_room);
            case up::FKT_HOTKEY_SET: case up::FKT_SET_MOUSE: case up::FKT_TNA_REST: case up::FKT_TNI_REST:
                return 0x01;
            default: return 0x09;  // not in this controller's table
        }
    }
};

FakeController* g_controller = nullptr;

void int15(pc::Regs& r) {
    if (!g_controller || r.ax != up::QM_API_AX || r.bx != up::QM_SIGNATURE) return;
    if (r.cl() != up::FKT_PRESENT) g_controller->calls.push_back({r.cl(), r.dx, r.di});
    if (g_controller->answer_calls-- <= 0) return;
    uint8_t status = g_controller->handle(r.cl(), r.dx);
    r.set_ch(uint8_t((r.ch() & 0xF0) | status));
    r.set_carry(false);
}

struct Loader {
    sim::Pc pc;
    FakeController controller;

    Loader() {
        g_controller = &controller;
        sim::Machine& m = pc.machine();
        m.set_vector(0x15, m.add_system_entry(sim::BIOS_SEG_FOR_HOST, &int15));
    }
    ~Loader() { g_controller = nullptr; }

    int load(const std::string& bytes) {
        pc.put_file(FILE_NAME, bytes);
        return in_dos(pc, [] { return up::einstell(FILE_NAME); });
    }
};

std::vector<Call> seq(std::initializer_list<Call> c) { return c; }
}  // namespace

TEST(Einstell, AnEmptyFileSendsNothingButTheLoadedNotice) {
    Loader l;
    EXPECT_EQ(l.load(Eida{}.bytes()), 0);
    EXPECT_EQ(l.controller.calls, seq({{99, 0, 0}}));
}

TEST(Einstell, WithoutAControllerReturns100AndSendsNothing) {
    Loader l;
    l.controller.answer_calls = 0;
    EXPECT_EQ(l.load(Eida{}.bytes()), 100);
    EXPECT_TRUE(l.controller.calls.empty()) << "only the presence test";
}

TEST(Einstell, SendsEachSectionWithItsCalls) {
    struct Case {
        const char* what;
        std::function<void(Eida&)> fill;
        std::vector<Call> calls;
    };
    std::vector<Case> cases = {
        {"filter, adding", [](Eida& e) { e.filter = filter_section(2, keys_from(0x3B, 2, 0x4010)); },
         seq({{30, 0, 0}, {22, 0x3B, 0x4010}, {22, 0x3C, 0x4011}, {2, 0, 0}, {34, 0, 0}})},
        {"filter, replacing, empty", [](Eida& e) { e.filter = filter_section(1); },
         seq({{30, 0, 0}, {20, 0, 0}, {2, 0, 0}, {34, 0, 0}})},
        {"filter scan code above 7Fh is widened with its sign", [](Eida& e) { e.filter = filter_section(2, {{0x9C, 0x0080}}); },
         seq({{30, 0, 0}, {22, 0xFF9C, 0x0080}, {2, 0, 0}, {34, 0, 0}})},
        {"hot key", [](Eida& e) { e.hotkey = hotkey_section(1, 0x0026, 0x7820); }, seq({{24, 0x26, 0x7820}})},
        {"no hot key", [](Eida& e) { e.hotkey = hotkey_section(1, 0xFFFF, 0); }, seq({{24, 0xFFFF, 0}})},
        {"mouse", [](Eida& e) { e.mouse = mouse_section(3, 1); }, seq({{60, 1, 0}})},
        {"after-login list, replacing", [](Eida& e) { e.tna = list_section(1, 2, {0x1E61, 0x1C0D}); },
         seq({{36, 0, 0}, {81, 2, 0}, {38, 0x1E61, 0}, {38, 0x1C0D, 0}})},
        {"macro list, adding", [](Eida& e) { e.tni = list_section(2, 0, {0x3B00}); },
         seq({{80, 0, 0}, {52, 0x3B00, 0}})},
        {"reassignments, replacing",
         [](Eida& e) { e.nbeleg = nbeleg_section(1, {{0x3B, 0x0800, {0x1E61, 0x3062}}, {0x3C, 0, {}}}); },
         seq({{30, 0, 0}, {40, 0, 0}, {42, 0x3B, 0x0800}, {46, 0x1E61, 0}, {46, 0x3062, 0}, {42, 0x3C, 0}, {2, 0, 0}, {34, 0, 0}})},
        {"reassignments, adding", [](Eida& e) { e.nbeleg = nbeleg_section(2, {{0, 0, {7}}}); },
         seq({{30, 0, 0}, {42, 0, 0}, {46, 7, 0}, {2, 0, 0}, {34, 0, 0}})},
    };
    for (const Case& c : cases) {
        Loader l;
        Eida e;
        c.fill(e);
        EXPECT_EQ(l.load(e.bytes()), 0) << c.what;
        std::vector<Call> want = c.calls;
        want.push_back({99, 0, 0});
        EXPECT_EQ(l.controller.calls, want) << c.what;
    }
}

TEST(Einstell, FullListsAreDroppedAndLoadingGoesOn) {
    struct Case {
        const char* what;
        std::function<void(FakeController&)> limit;
        int result;
    } cases[] = {
        {"filter", [](FakeController& c) { c.filter_room = 2; }, 400},
        {"after-login list", [](FakeController& c) { c.tna_room = 1; }, 500},
        {"macro list", [](FakeController& c) { c.tni_room = 0; }, 600},
        {"after-login and macro list: the last one met", [](FakeController& c) { c.tna_room = c.tni_room = 1; }, 600},
    };
    for (const Case& c : cases) {
        Loader l;
        c.limit(l.controller);
        Eida e;
        e.filter = filter_section(2, keys_from(0x10, 4));
        e.tna = list_section(1, 0, words_from(0x100, 3));
        e.tni = list_section(1, 0, words_from(0x200, 3));
        e.nbeleg = nbeleg_section(1, {{0x3B, 0, {1}}});
        EXPECT_EQ(l.load(e.bytes()), c.result) << c.what;
        const auto& calls = l.controller.calls;
        EXPECT_EQ(calls.back(), (Call{34, 0, 0})) << c.what << ": the reassignments still load, no 99 after a full list";
        EXPECT_EQ(std::count(calls.begin(), calls.end(), Call{42, 0x3B, 0}), 1) << c.what;
        EXPECT_FALSE(l.controller.masked) << c.what;
    }
}

TEST(Einstell, AFullFilterTableEndsTheEntriesButNotTheSection) {
    Loader l;
    l.controller.filter_room = 298;
    l.controller.filters = 296;  // nearly full already
    Eida e;
    e.filter = filter_section(2, keys_from(0x10, 5));
    e.tna = list_section(2, 0, {0x1E61});
    EXPECT_EQ(l.load(e.bytes()), 400);
    EXPECT_EQ(l.controller.calls, seq({{30, 0, 0}, {22, 0x10, 0x800}, {22, 0x11, 0x801}, {22, 0x12, 0x802},
                                       {2, 0, 0}, {34, 0, 0}, {81, 0, 0}, {38, 0x1E61, 0}}));
}

TEST(Einstell, StoppingResultsLeaveTheKeyboardUnmaskedAndCheckingOn) {
    struct Case {
        const char* what;
        std::function<void(FakeController&)> setup;
        std::function<void(Eida&)> fill;
        int result;
    } cases[] = {
        {"reassignment table full", [](FakeController& c) { c.record_room = 1; },
         [](Eida& e) { e.nbeleg = nbeleg_section(1, {{0x3B, 0, {1}}, {0x3C, 0, {2}}}); }, 700},
        {"reassignment pool full", [](FakeController& c) { c.pool_room = 1; },
         [](Eida& e) { e.nbeleg = nbeleg_section(1, {{0x3B, 0, {1, 2}}}); }, 800},
        {"a call fails", [](FakeController& c) { c.refuse_with_bit_2 = 46; },
         [](Eida& e) { e.nbeleg = nbeleg_section(1, {{0x3B, 0, {1}}}); }, 300},
        {"the controller goes away", [](FakeController& c) { c.answer_calls = 3; },
         [](Eida& e) { e.filter = filter_section(1, keys_from(0x10, 4)); }, 300},
        {"a filter cut short", [](FakeController&) {},
         [](Eida& e) { e.filter = words({1, 10}) + std::string(3, 'x'); e.hotkey = e.mouse = e.tna = e.tni = e.nbeleg = ""; e.menu_a = e.menu_b = e.end = ""; }, 200},
        {"a reassignment cut short", [](FakeController&) {},
         [](Eida& e) { e.nbeleg = words({1}) + records({{0x3B, 0, {1, 2, 3}}}).substr(0, 9); e.menu_a = e.menu_b = e.end = ""; }, 200},
        {"a count beyond the limits", [](FakeController&) {},
         [](Eida& e) { e.nbeleg = words({1, 0x3B, 0, 2000}); }, 200},
    };
    for (const Case& c : cases) {
        Loader l;
        c.setup(l.controller);
        Eida e;
        c.fill(e);
        EXPECT_EQ(l.load(e.bytes()), c.result) << c.what;
        if (l.controller.answer_calls > 0) {
            EXPECT_FALSE(l.controller.masked) << c.what;
        }
        ASSERT_GE(l.controller.calls.size(), 2u);
        auto last = l.controller.calls.end() - 2;
        EXPECT_EQ(std::vector<Call>(last, l.controller.calls.end()), seq({{2, 0, 0}, {34, 0, 0}})) << c.what;
    }
}

TEST(Einstell, TruncationsAndAWrongEndMark) {
    Eida e;
    e.filter = filter_section(1, keys_from(0x10, 2));
    e.tna = list_section(1, 0, {1, 2});
    e.nbeleg = nbeleg_section(1, {{0x3B, 0, {1}}});
    std::string whole = e.bytes();
    for (size_t n = 0; n < whole.size(); ++n) {
        Loader l;
        EXPECT_EQ(l.load(whole.substr(0, n)), 200) << n;
        EXPECT_FALSE(l.controller.masked) << n;
    }
    Loader l;
    e.end = "ABCD";
    EXPECT_EQ(l.load(e.bytes()), 900);
    EXPECT_NE(l.controller.calls.back().fkt, 99);
    EXPECT_EQ(l.controller.filters, 2) << "everything was loaded";
    EXPECT_EQ(l.controller.pool, 1);
}

TEST(Einstell, AMissingFileGivesTheDosError) {
    Loader l;
    EXPECT_EQ(in_dos(l.pc, [] { return up::einstell("C:\\NONE.DAT"); }), pc::DOSERR_FILE_NOT_FOUND);
    EXPECT_TRUE(l.controller.calls.empty());
}

TEST(Einstell, NoiseNeverLeavesTheKeyboardMasked) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Loader l;
        int r = l.load(noise(seed, 20 + seed * 7));
        EXPECT_TRUE(r == 0 || (r >= 200 && r <= 900) || (r > 0 && r < 100)) << seed << ": " << r;
        EXPECT_FALSE(l.controller.masked) << seed;
    }
}

// Lists longer than the loader's read buffer: every entry is sent in file
// order, a full table skips the rest of its list, and a file that ends in a
// list's later part sends none of that list.
TEST(Einstell, LongListsLoadWholeOrNotAtAll) {
    auto widened = [](uint8_t scan) { return uint16_t(int16_t(int8_t(scan))); };
    std::vector<Key> keys = keys_from(0x10, 200);
    std::vector<uint16_t> tna = words_from(0x100, 300), tni = words_from(0x200, 3), pool = words_from(0x300, 200);
    Eida e;
    e.filter = filter_section(2, keys);
    e.tna = list_section(2, 0, tna);
    e.tni = list_section(2, 0, tni);
    e.nbeleg = nbeleg_section(2, {{0x3B, 0, pool}});

    std::vector<Call> filter = {{30, 0, 0}}, filter_end = {{2, 0, 0}, {34, 0, 0}};
    for (int i = 0; i < 151; ++i) filter.push_back({22, widened(keys[i].scan), keys[i].stat});
    std::vector<Call> lists = {{81, 0, 0}};
    for (int i = 0; i < 141; ++i) lists.push_back({38, tna[i], 0});
    lists.push_back({80, 0, 0});
    for (uint16_t w : tni) lists.push_back({52, w, 0});
    std::vector<Call> nbeleg = {{30, 0, 0}, {42, 0x3B, 0}};
    auto join = [](std::initializer_list<std::vector<Call>> parts) {
        std::vector<Call> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    std::vector<Call> appends;
    for (uint16_t w : pool) appends.push_back({46, w, 0});

    const size_t filter_at = 0, tna_at = e.filter.size() + e.hotkey.size() + e.mouse.size();
    const size_t nbeleg_at = tna_at + e.tna.size() + e.tni.size();
    struct Case {
        const char* what;
        size_t length;
        int result;
        std::vector<Call> calls;
    } cases[] = {
        {"whole", e.bytes().size(), 500, join({filter, filter_end, lists, nbeleg, appends, filter_end})},
        {"cut in the filter's scan codes", filter_at + 4 + 150, 200, join({{{30, 0, 0}}, filter_end})},
        {"cut in the filter's shift words", filter_at + 4 + 200 + 2 * 150 + 1, 200, join({{{30, 0, 0}}, filter_end})},
        {"cut in the after-login list", tna_at + 6 + 2 * 200 + 1, 200, join({filter, filter_end, {{81, 0, 0}}})},
        {"cut in a reassignment's keys", nbeleg_at + 8 + 2 * 150, 200, join({filter, filter_end, lists, nbeleg, filter_end})},
    };
    for (const Case& c : cases) {
        Loader l;
        l.controller.filter_room = 150;
        EXPECT_EQ(l.load(e.bytes().substr(0, c.length)), c.result) << c.what;
        EXPECT_EQ(l.controller.calls, c.calls) << c.what;
        EXPECT_FALSE(l.controller.masked) << c.what;
    }
}
