// Popup scheduling: the request from the locked keyboard, DOS and disk idle,
// the dispatcher's own context, and the keyboard vectors around the popup.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "sim/keyboard/input.h"
#include "tests/tsr/fixture.h"
#include "tsr/schedule.h"
#include "up/qmfkti15.h"

using namespace tsrtest;
using namespace up;

namespace {

uint16_t ticks(sim::Machine& m) { return m.mem.read16(0x46C); }

// Lets virtual time run until `n` more timer ticks have happened.
void advance_ticks(Controller& c, int n) {
    uint16_t target = uint16_t(ticks(c.m()) + n);
    while (ticks(c.m()) != target) c.pc.advance(sim::ms_to_clocks(1));
}

void press(Controller& c, uint8_t make) {
    sim::press_key(c.m(), make);
    c.pc.advance(sim::ms_to_clocks(5));
}

std::vector<uint8_t> bytes_at(sim::Machine& m, pc::FarPtr p, size_t n) {
    return std::vector<uint8_t>(m.mem.at(pc::linear(p)), m.mem.at(pc::linear(p)) + n);
}

TEST(Schedule, RequestWaitsForDosToBeIdle) {
    Controller c;
    c.record_popup([] {});
    c.fkt(FKT_SET_LOCK, 1);
    sim::indos(c.m()) = 1;
    press(c, 0x1E);
    EXPECT_EQ(c.state().byPopWait, 9);
    advance_ticks(c, 3);
    press(c, 0x30);  // a second make code leaves the waiting request as it is
    EXPECT_EQ(c.state().byPopWait, 6);
    advance_ticks(c, 5);
    EXPECT_EQ(c.popups_run(), 0);
    sim::indos(c.m()) = 0;
    advance_ticks(c, 1);  // the ninth tick still opens it
    EXPECT_EQ(c.popups_run(), 1);
    EXPECT_EQ(c.state().byPopWait, 0);
    EXPECT_EQ(c.state().bPopAktiv, 0);
}

TEST(Schedule, RequestExpiresAfterNineBusyTicks) {
    Controller c;
    c.record_popup([] {});
    c.fkt(FKT_SET_LOCK, 1);
    sim::indos(c.m()) = 1;
    press(c, 0x1E);
    advance_ticks(c, 9);
    sim::indos(c.m()) = 0;
    advance_ticks(c, 5);
    EXPECT_EQ(c.popups_run(), 0);
    press(c, 0x1E);  // the next make code asks again and, DOS being idle, opens it at once
    EXPECT_EQ(c.popups_run(), 1);
}

TEST(Schedule, DiskCallInProgressHoldsThePopupBack) {
    struct Case {
        uint8_t sectors;
        int popups;
    };
    for (Case k : {Case{150, 1}, Case{255, 0}}) {
        Controller c;
        c.m().disk_sector_time = sim::ms_to_clocks(k.sectors == 255 ? 4 : 2);
        sim::Clock opened_at = 0, disk_done_at = 0;
        uint8_t busy_at_popup = 0xFF;
        c.record_popup([&] {
            opened_at = c.m().now();
            busy_at_popup = c.state().byDiskBusy;
        });
        c.fkt(FKT_SET_LOCK, 1);
        c.client([&] {
            sim::press_key(c.m(), 0x1E, false, c.m().now() + sim::ms_to_clocks(5));
            pc::Regs r{};
            r.ax = pc::word(0x02, k.sectors);
            pc::int86(0x13, r);
            disk_done_at = c.m().now();
            pc::bios_wait(300000);
            return 0;
        });
        EXPECT_EQ(c.popups_run(), k.popups) << int(k.sectors);
        if (k.popups) {
            EXPECT_EQ(busy_at_popup, 0);
            EXPECT_GE(opened_at, disk_done_at);
            EXPECT_LE(opened_at, disk_done_at + sim::CLOCKS_PER_TICK);
        }
    }
}

TEST(Schedule, DiskWrapperReturnsTheDiskServicesResult) {
    Controller c;
    pc::Regs good{}, bad{};
    c.client([&] {
        good.ax = 0x0201;
        good.flags = pc::FLAG_CF;
        pc::int86(0x13, good);
        bad.ax = 0x3000;
        pc::int86(0x13, bad);
        return 0;
    });
    EXPECT_FALSE(good.carry());
    EXPECT_EQ(good.ah(), 0);
    EXPECT_TRUE(bad.carry());
    EXPECT_EQ(bad.ah(), 1);
    EXPECT_EQ(c.state().byDiskBusy, 0);
    EXPECT_EQ(c.m().disk_calls, 2);
}

TEST(Schedule, IdleInterruptOpensAWaitingPopupWhileDosIsBusy) {
    Controller c(Options{.spies_before = {0x28}});
    Spy& previous28 = *c.spies_before.at(0);
    c.record_popup([] {});
    c.fkt(FKT_SET_LOCK, 1);
    int before = -1, after_idle = -1, after_second_idle = -1;
    c.client([&] {
        pc::Regs r{};
        pc::int86(0x28, r);  // nothing waits: passed on
        sim::indos(c.m()) = 1;
        sim::press_key(c.m(), 0x1E);
        pc::bios_wait(30000);
        before = c.popups_run();
        pc::int86(0x28, r);
        after_idle = c.popups_run();
        pc::int86(0x28, r);
        after_second_idle = c.popups_run();
        sim::indos(c.m()) = 0;
        return 0;
    });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after_idle, 1);
    EXPECT_EQ(after_second_idle, 1);
    EXPECT_EQ(previous28.calls.size(), 3u);  // every INT 28h reached the previous handler
}

TEST(Schedule, DispatcherRunsThePopupInTheControllersContext) {
    Controller c;
    const tsr::State& st = c.state();
    struct Seen {
        pc::FarPtr stack, dta, interrupted;
        uint16_t psp = 0;
        uint8_t active = 0;
        std::vector<uint8_t> pushed;
    } seen;
    c.record_popup([&] {
        seen.stack = pc::interrupted_stack();
        seen.psp = pc::dos_get_psp();
        seen.dta = pc::dos_get_dta();
        seen.active = c.state().bPopAktiv;
        seen.interrupted = c.state().pIntStack;
        seen.pushed = bytes_at(c.m(), seen.stack, 128);
        for (uint16_t i = 0; i < 128; ++i)  // the popup's DOS calls may overwrite the interrupted stack
            c.m().mem.write8(pc::linear(seen.interrupted) + i, 0xAA);
    });
    c.fkt(FKT_SET_LOCK, 1);
    std::vector<uint8_t> pattern(128), after;
    pc::FarPtr client_stack{}, stack_after{}, dta_before{}, dta_after{};
    uint16_t psp_before = 0, psp_after = 0;
    c.client([&] {
        client_stack = pc::interrupted_stack();
        for (uint16_t i = 0; i < 128; ++i) pattern[i] = uint8_t(i * 7 + 3);
        pc::far_write(client_stack, pattern.data(), 128);
        psp_before = pc::dos_get_psp();
        dta_before = pc::dos_get_dta();
        sim::press_key(c.m(), 0x1E);
        pc::bios_wait(30000);
        stack_after = pc::interrupted_stack();
        psp_after = pc::dos_get_psp();
        dta_after = pc::dos_get_dta();
        after = bytes_at(c.m(), client_stack, 128);
        return 0;
    });
    ASSERT_EQ(c.popups_run(), 1);
    EXPECT_EQ(seen.stack, (pc::FarPtr{uint16_t(st.wPopStackTop - 128), st.wOwnSs}));
    EXPECT_EQ(seen.pushed, pattern);
    EXPECT_EQ(seen.interrupted, client_stack);
    EXPECT_EQ(seen.psp, c.resident().psp);
    EXPECT_EQ(seen.dta, (pc::FarPtr{0x80, c.resident().psp}));
    EXPECT_EQ(seen.active, 1);
    EXPECT_EQ(c.popup_regs().ds, c.resident().data_seg);
    EXPECT_EQ(c.popup_regs().es, c.resident().data_seg);
    EXPECT_EQ(after, pattern);  // the 64 words are back
    EXPECT_EQ(stack_after, client_stack);
    EXPECT_EQ(psp_after, psp_before);
    EXPECT_EQ(dta_after, dta_before);
    EXPECT_EQ(c.state().bPopAktiv, 0);
    // The popup stack lies inside the memory kept resident.
    uint16_t resident_paras = c.m().mem.read16((uint32_t(c.resident().psp - 1) << 4) + 3);
    EXPECT_LE(uint32_t(st.wOwnSs) * 16 + st.wPopStackTop, uint32_t(c.resident().psp + resident_paras) * 16);
}

TEST(Schedule, OpeningCancelsPlaybackAndItsQueue) {
    Controller c;
    struct Seen {
        int16_t rest = -1;
        uint8_t queued = 9;
        bool masked = true;
    } seen;
    c.record_popup([&] {
        seen.rest = c.state().iPlayRest;
        seen.queued = c.state().bQueued;
        seen.masked = c.keyboard_masked();
    });
    int words_later = -1;
    c.client([&] {
        sim::indos(c.m()) = 1;
        QMFKTI15(FKT_SET_LOCK, 1, 0);
        sim::press_key(c.m(), 0x1E);
        pc::bios_wait(20000);  // the request waits for DOS
        QMFKTI15(FKT_TNI_CLEAR, 0, 0);
        for (uint16_t w : sample_words(40)) QMFKTI15(FKT_TNI_ADD, w, 0);
        QMFKTI15(FKT_TNI_PLAY, 0, 0);
        QMFKTI15(FKT_TNI_PLAY, 0, 0);
        sim::indos(c.m()) = 0;
        for (int i = 0; i < 15; ++i) pc::bios_read_key();
        pc::bios_wait(300000);
        words_later = bios_buffer_words();
        return 0;
    });
    ASSERT_EQ(c.popups_run(), 1);
    EXPECT_EQ(seen.rest, 0);
    EXPECT_EQ(seen.queued, 0);
    EXPECT_FALSE(seen.masked);
    EXPECT_EQ(words_later, 0);
}

struct AfterLoginCase {
    const char* what;
    uint8_t fkt_lock_at_end;
    bool popup_plays_macro;
    size_t macro_words, after_login_words;
    uint8_t txtbitte_after;
};

TEST(Schedule, AfterLoginKeysAreTypedWhenThePopupEnds) {
    const AfterLoginCase cases[] = {
        {"typed", 0, false, 0, 12, 0},
        {"function lock keeps it waiting", 1, false, 0, 0, 1},
        {"a running playback queues it, replacing the queue", 0, true, 20, 12, 0},
    };
    for (const auto& k : cases) {
        Controller c;
        const auto macro = sample_words(20), after_login = sample_words(12, 30);
        std::vector<std::vector<uint16_t>> calls{{FKT_TNA_CLEAR}, {FKT_TNI_CLEAR}};
        for (uint16_t w : after_login) calls.push_back({FKT_TNA_ADD, w});
        for (uint16_t w : macro) calls.push_back({FKT_TNI_ADD, w});
        c.fkts(calls);
        c.record_popup([&] {
            tsr::State& st = c.state();
            st.sperre = 0;  // a new user logged in
            st.txtbitte = 1;
            st.fkt_lock = k.fkt_lock_at_end;
            if (k.popup_plays_macro) {
                QMFKTI15(FKT_TNI_PLAY, 0, 0);
                QMFKTI15(FKT_TNI_PLAY, 0, 0);  // queued, then replaced by the after-login list
            }
        });
        c.fkt(FKT_SET_LOCK, 1);
        std::vector<uint16_t> expected(macro.begin(), macro.begin() + long(k.macro_words));
        expected.insert(expected.end(), after_login.begin(), after_login.begin() + long(k.after_login_words));
        std::vector<uint16_t> keys;
        int left_over = -1;
        c.client([&] {
            sim::press_key(c.m(), 0x1E);
            while (keys.size() < expected.size()) keys.push_back(pc::bios_read_key());
            pc::bios_wait(500000);
            left_over = bios_buffer_words();
            return 0;
        });
        EXPECT_EQ(keys, expected) << k.what;
        EXPECT_EQ(left_over, 0) << k.what;
        EXPECT_EQ(c.state().txtbitte, k.txtbitte_after) << k.what;
    }
}

TEST(Schedule, AfterLoginTailIsHeldBackAndReported) {
    Controller c;
    const auto after_login = sample_words(12, 30);
    std::vector<std::vector<uint16_t>> calls{{FKT_TNA_CLEAR}, {FKT_TNA_REST, 4}};
    for (uint16_t w : after_login) calls.push_back({FKT_TNA_ADD, w});
    c.fkts(calls);
    c.record_popup([&] {
        c.state().sperre = 0;  // a new user logged in
        c.state().txtbitte = 1;
    });
    c.fkt(FKT_SET_LOCK, 1);
    std::vector<uint16_t> keys;
    c.client([&] {
        sim::press_key(c.m(), 0x1E);
        pc::bios_wait(300000);
        uint16_t key;
        while (pc::bios_key_ready(key)) keys.push_back(pc::bios_read_key());
        return 0;
    });
    EXPECT_EQ(keys, std::vector<uint16_t>(after_login.begin(), after_login.begin() + 8));
    pc::Regs last = c.call(FKT_LAST_PLAY);
    EXPECT_EQ(last.dx, uint16_t(tsr::PLAY_TNA));
    EXPECT_EQ(last.di, 4);  // the held-back tail, not the words still to play
    EXPECT_EQ(c.call(FKT_LAST_PLAY).dl(), 0);
}

TEST(Schedule, KeyboardVectorsAroundThePopup) {
    Controller c;
    c.fkts({{FKT_FILTER_ADD, 0x21, 0}, {FKT_CHECK_ON}, {FKT_SET_LOCK, 1}});
    Spy later16(c.m(), 0x16);  // a program that hooked INT 16h after the controller
    const pc::FarPtr own09 = c.m().vector(0x09), own15 = c.m().vector(0x15), own16 = c.m().vector(0x16);
    struct Seen {
        pc::FarPtr v09, v15, v16;
        uint16_t key = 0;
        int16_t api = 0;
        size_t spy_calls = 99;
    } seen;
    c.record_popup([&] {
        tsr::keyboard_out_of_chain(tsr::state());
        seen.v09 = c.m().vector(0x09);
        seen.v15 = c.m().vector(0x15);
        seen.v16 = c.m().vector(0x16);
        sim::press_key(c.m(), 0x21);  // a filtered key goes straight to the BIOS
        size_t spy_before = later16.calls.size();
        seen.key = pc::bios_read_key();
        seen.spy_calls = later16.calls.size() - spy_before;
        seen.api = QMFKTI15(FKT_PRESENT, 0, 0);
        tsr::keyboard_into_chain(tsr::state());
        c.state().sperre = 0;
    });
    c.pc.advance(sim::ms_to_clocks(1));
    sim::press_key(c.m(), 0x1E);
    c.pc.advance(sim::ms_to_clocks(100));
    ASSERT_EQ(c.popups_run(), 1);
    const tsr::State& st = c.state();
    EXPECT_EQ(seen.v09, st.int09.previous);
    EXPECT_EQ(seen.v15, st.int15.previous);
    EXPECT_EQ(seen.v16, st.pOld16);
    EXPECT_EQ(seen.key, 0x2166);
    EXPECT_EQ(seen.spy_calls, 0u);
    EXPECT_LT(seen.api, 0);  // the driver API is out of the chain
    EXPECT_EQ(c.m().vector(0x09), own09);
    EXPECT_EQ(c.m().vector(0x15), own15);
    EXPECT_EQ(c.m().vector(0x16), own16);
}

}  // namespace
