// Driver-API functions that fill the tables, the user name and the lock.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "tests/tsr/fixture.h"
#include "up/qmfkti15.h"

using namespace tsrtest;
using namespace up;

namespace {

using Calls = std::vector<std::vector<uint16_t>>;

TEST(Tables, FilterTableFullRefusesAndKeepsItsEntries) {
    Controller c;
    Calls calls{{FKT_FILTER_CLEAR}};
    for (int i = 0; i < 300; ++i) calls.push_back({FKT_FILTER_ADD, uint16_t(0x02 + i % 60), uint16_t(i / 60)});
    calls.push_back({FKT_FILTER_ADD, 0x44, 0x0802});
    auto results = c.fkts(calls);
    EXPECT_EQ(std::count(results.begin(), results.end() - 1, 0), 301);
    EXPECT_EQ(results.back(), ST_TSR_REFUSED);
    const tsr::State& st = c.state();
    EXPECT_EQ(st.iFiltAnz, 300);
    EXPECT_EQ(st.byFiltScan[299], 0x02 + 299 % 60);
    EXPECT_EQ(st.wFiltStat[299], 299 / 60);
    EXPECT_EQ(c.fkt(FKT_FILTER_CLEAR), 0);
    EXPECT_EQ(c.state().iFiltAnz, 0);
}

TEST(Tables, ListsRefuseAtTheirCapacity) {
    Controller c;
    struct Case {
        uint8_t clear, add;
        int capacity;
        const int16_t tsr::State::*count;
    };
    for (Case k : {Case{FKT_TNA_CLEAR, FKT_TNA_ADD, 140, &tsr::State::iTnAAnz},
                   Case{FKT_TNI_CLEAR, FKT_TNI_ADD, 1024, &tsr::State::iTnIAnz}}) {
        Calls calls{{k.clear}};
        for (int i = 0; i <= k.capacity; ++i) calls.push_back({k.add, uint16_t(0x1E61 + i), 0});
        auto results = c.fkts(calls);
        EXPECT_EQ(results[size_t(k.capacity)], 0) << int(k.add);
        EXPECT_EQ(results.back(), ST_TSR_REFUSED) << int(k.add);
        EXPECT_EQ(c.state().*k.count, k.capacity);
    }
}

TEST(Tables, ReassignmentsFillBothLimits) {
    Controller c;
    // 140 entries with 1024 words in all: seven words each, the last entry the rest.
    Calls calls{{FKT_NEU_CLEAR}};
    for (int e = 0; e < 140; ++e) {
        calls.push_back({FKT_NEU_NEW, uint16_t(e), 0});
        int words = e < 139 ? 7 : 1024 - 7 * 139;
        for (int w = 0; w < words; ++w) calls.push_back({FKT_NEU_APPEND, uint16_t(e * 16 + w), 0});
    }
    calls.push_back({FKT_NEU_APPEND, 0xFFFF, 0});  // the 1025th word
    calls.push_back({FKT_NEU_NEW, 0x50, 0});       // the 141st entry
    auto results = c.fkts(calls);
    EXPECT_EQ(std::count(results.begin(), results.end() - 2, 0), long(results.size() - 2));
    EXPECT_EQ(results[results.size() - 2], ST_TSR_REFUSED);
    EXPECT_EQ(results.back(), ST_TSR_REFUSED);
    const tsr::State& st = c.state();
    EXPECT_EQ(st.iNeuAnz, 140);
    EXPECT_EQ(st.wNeuPos[139], 7 * 139);
    EXPECT_EQ(st.wNeuLan[139], 1024 - 7 * 139);
    EXPECT_EQ(st.wNeuPool[1023], 139 * 16 + (1024 - 7 * 139) - 1);
}

TEST(Tables, DroppingAndEmptyingGiveThePoolBack) {
    Controller c;
    auto results = c.fkts({{FKT_NEU_CLEAR},
                           {FKT_NEU_NEW, 0x1E, 0},
                           {FKT_NEU_APPEND, 1},
                           {FKT_NEU_APPEND, 2},
                           {FKT_NEU_NEW, 0x30, 0},
                           {FKT_NEU_APPEND, 3},
                           {FKT_NEU_DROP},
                           {FKT_NEU_NEW, 0x2E, 0},  // starts right behind entry 0 again
                           {FKT_NEU_APPEND, 4},
                           {FKT_NEU_EMPTY},
                           {FKT_NEU_APPEND, 5}});
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), long(results.size()));
    const tsr::State& st = c.state();
    EXPECT_EQ(st.iNeuAnz, 2);
    EXPECT_EQ(st.byNeuScan[1], 0x2E);
    EXPECT_EQ(st.wNeuPos[1], 2);
    EXPECT_EQ(st.wNeuLan[1], 1);
    EXPECT_EQ(st.wNeuPool[2], 5);
}

TEST(Tables, EntryFunctionsWithoutEntryAreRefused) {
    Controller c;
    uint16_t before = c.state().wNeuPool[0];
    auto results = c.fkts({{FKT_NEU_CLEAR}, {FKT_NEU_EMPTY}, {FKT_NEU_APPEND, 0x1234}, {FKT_NEU_DROP}});
    EXPECT_EQ(results, (std::vector<int16_t>{0, ST_TSR_REFUSED, ST_TSR_REFUSED, 0}));
    EXPECT_EQ(c.state().iNeuAnz, 0);
    EXPECT_EQ(c.state().wNeuPool[0], before);
}

TEST(Tables, HotKeySetAndCleared) {
    Controller c;
    EXPECT_EQ(c.fkt(FKT_HOTKEY_SET, 0x26, 0x4020), 0);
    EXPECT_EQ(c.state().bySperrScan, 0x26);
    EXPECT_EQ(c.state().wSperrStat, 0x4020);
    EXPECT_EQ(c.fkt(FKT_HOTKEY_CLEAR), 0);
    EXPECT_EQ(c.state().bySperrScan, 0xFF);
    EXPECT_EQ(c.state().wSperrStat, 0);
}

TEST(Tables, UserFileDecidesWhetherTheKeyboardCanBeLocked) {
    struct Case {
        int bytes;
        uint8_t nouser;
    };
    for (Case k : {Case{-1, 1}, Case{79, 1}, Case{80, 0}}) {
        Controller c(Options{.user_file_bytes = k.bytes});
        EXPECT_EQ(c.state().nouser, k.nouser) << k.bytes;
        EXPECT_EQ(c.fkts({{FKT_HOTKEY_SET, 0x26, 0x4020}, {FKT_SET_LOCK, 0x0101}}), (std::vector<int16_t>{0, 0}));
        EXPECT_EQ(c.state().bySperrScan, k.nouser ? 0 : 0x26) << k.bytes;
        EXPECT_EQ(c.call(FKT_GET_STATE).dl(), k.nouser ? 0 : 1) << k.bytes;
    }
}

struct LockCase {
    uint8_t fkt_lock;
    uint16_t dx;  // DL new value, DH 1 = forced
    uint8_t sperre_before, sperre_after;
    std::vector<uint16_t> mouse;  // mouse-driver functions called
};

TEST(Tables, SetLockObeysTheFunctionLockAndSwitchesTheMouse) {
    const LockCase cases[] = {
        {0, 0x0001, 0, 1, {0x1F}},
        {0, 0x0000, 1, 0, {0x20}},
        {1, 0x0001, 0, 0, {0x20}},  // function lock: unchanged, mouse on
        {1, 0x0101, 0, 1, {0x1F}},  // forced
        {1, 0x0100, 1, 0, {0x20}},
        {1, 0x0200, 1, 1, {0x20}},  // DH = 2 is not "forced"
        {0, 0x0002, 0, 1, {0x1F}},  // every other lock value locks, and reads back as 1
        {0, 0x00FF, 0, 1, {0x1F}},
        {1, 0x0180, 0, 1, {0x1F}},
    };
    for (const auto& k : cases) {
        Controller c;
        Spy mouse(c.m(), 0x33);
        c.fkts({{FKT_SET_MOUSE, 1}, {FKT_SET_FKT_LOCK, k.fkt_lock}});
        c.state().sperre = k.sperre_before;
        EXPECT_EQ(c.fkt(FKT_SET_LOCK, k.dx), 0);
        pc::Regs st = c.call(FKT_GET_STATE);
        EXPECT_EQ(st.dl(), k.sperre_after) << std::hex << k.dx;
        EXPECT_EQ(st.dh(), k.fkt_lock);
        EXPECT_EQ(mouse_functions(mouse), k.mouse) << std::hex << k.dx;
    }
}

TEST(Tables, MouseStaysUntouchedWhenNotAsked) {
    Controller c;
    Spy mouse(c.m(), 0x33);
    c.fkts({{FKT_SET_LOCK, 1}, {FKT_SET_LOCK, 0}});
    EXPECT_TRUE(mouse.calls.empty());
}

TEST(Tables, SessionStateAndError) {
    Controller c;
    c.state().iFehDat = 1234;
    c.fkts({{FKT_SET_SESSION, 1}, {FKT_SET_FKT_LOCK, 7}});
    pc::Regs st = c.call(FKT_GET_STATE);
    EXPECT_EQ(st.dh(), 7);
    EXPECT_EQ(st.di, 1);
    EXPECT_EQ(c.call(FKT_GET_ERROR).dx, 1234);
    EXPECT_EQ(c.fkt(FKT_CHECK_ON), 0);
    EXPECT_EQ(c.state().bPruefen, 1);
    EXPECT_EQ(c.fkt(FKT_CHECK_OFF), 0);
    EXPECT_EQ(c.state().bPruefen, 0);
    pc::Regs int9 = c.call(FKT_GET_INT9);
    EXPECT_EQ(pc::FarPtr({int9.dx, int9.di}), c.m().vector(0x09));
}

TEST(UserName, SetWhileLoggedOutAndReadBack) {
    Controller c;
    auto results = c.fkts({{FKT_SET_SESSION, 0}, {FKT_USER_SET, 0x4241, 0}, {FKT_USER_SET, 0, 2}, {FKT_SET_SESSION, 1}});
    EXPECT_EQ(results, (std::vector<int16_t>{0, 0, 0, 0}));
    pc::Regs first = c.call(FKT_USER_GET, 0, 0);
    EXPECT_EQ(first.ch(), 0x01);
    EXPECT_EQ(first.dl(), 'A');
    EXPECT_EQ(first.dh(), 'B');
    pc::Regs past = c.call(FKT_USER_GET, 0x7777, 2);
    EXPECT_EQ(past.ch(), 0x03);
    EXPECT_EQ(past.di, 2);
    EXPECT_EQ(past.dx, 0x7777);  // unchanged
    EXPECT_EQ(c.call(FKT_USER_GET, 0, 1).dx, pc::word(0, 'B'));  // nothing past the name
}

TEST(UserName, NobodyLoggedIn) {
    Controller c;
    EXPECT_EQ(c.fkts({{FKT_SET_SESSION, 0}, {FKT_USER_GET, 0, 0}}).back(), 6);
    pc::Regs r = c.call(FKT_USER_GET, 0x1111, 3);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.di, 0);
    EXPECT_EQ(r.ch(), 0x07);
}

TEST(UserName, FullNameAndLimits) {
    Controller c;
    Calls calls{{FKT_SET_SESSION, 0}};
    for (uint16_t at = 0; at < 20; at += 2) calls.push_back({FKT_USER_SET, pc::word('b' + at, 'a' + at), at});
    calls.push_back({FKT_USER_SET, 0, 20});
    calls.push_back({FKT_USER_SET, 0, 21});  // a length beyond the name is refused
    calls.push_back({FKT_SET_SESSION, 1});
    auto results = c.fkts(calls);
    EXPECT_EQ(results[results.size() - 2], ST_TSR_REFUSED);
    EXPECT_EQ(c.state().iUserL, 20);
    pc::Regs last = c.call(FKT_USER_GET, 0, 19);
    EXPECT_EQ(last.dl(), 't');
    EXPECT_EQ(last.dh(), 0);  // not the byte behind the name
}

TEST(UserName, SetPositionCases) {
    Controller c;
    c.fkts({{FKT_SET_SESSION, 0}, {FKT_USER_SET, 0x5958, 18}, {FKT_USER_SET, 0x5A5A, 19}, {FKT_USER_SET, 0, 20}});
    EXPECT_EQ(c.state().byUser[18], 'X');
    EXPECT_EQ(c.state().byUser[19], 'Z');  // DL alone at the last place
    // A position past the name empties it.
    EXPECT_EQ(c.fkt(FKT_USER_SET, 0x4141, 20), ST_TSR_REFUSED);
    EXPECT_EQ(c.state().iUserL, 0);
    EXPECT_EQ(c.state().byUser[0], 0);
}

TEST(UserName, IgnoredWhileLoggedIn) {
    Controller c;
    c.fkts({{FKT_SET_SESSION, 0}, {FKT_USER_SET, 0x4241, 0}, {FKT_USER_SET, 0, 2}, {FKT_SET_SESSION, 1}});
    EXPECT_EQ(c.fkts({{FKT_USER_SET, 0x5A5A, 0}, {FKT_USER_SET, 0, 9}}), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(c.state().iUserL, 2);
    EXPECT_EQ(c.call(FKT_USER_GET, 0, 0).dx, 0x4241);
}

}  // namespace
