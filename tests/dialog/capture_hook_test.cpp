// The keyboard capture hook on the virtual PC: scan-code bytes arrive through
// port 60h and IRQ 1 while a small program has the hook installed; the test
// reads what the BIOS keyboard buffer got (INT 16h) and what the ring holds.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "dialog/capture_hook.h"
#include "dialog/program_data.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "sim/keyboard/keyboard_flags.h"
#include "up/in_tabuf.h"

namespace {

using namespace sim;

constexpr uint64_t SETTLE_MS = 100;  // enough for a few dozen bytes to pass controller and BIOS
constexpr uint16_t CAPTURE = 0, PASS_THROUGH = 1;

struct Entry {
    uint8_t scan;
    uint16_t stat;
    bool operator==(const Entry&) const = default;
};
void PrintTo(const Entry& e, std::ostream* os) { *os << std::hex << "{" << int(e.scan) << ", " << e.stat << "}"; }

struct Flags {
    uint8_t f1, f2, f3;
    bool operator==(const Flags&) const = default;
};
void PrintTo(const Flags& f, std::ostream* os) {
    *os << std::hex << "{" << int(f.f1) << ", " << int(f.f2) << ", " << int(f.f3) << "}";
}

using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint16_t>;

class CaptureHookTest : public ::testing::Test {
protected:
    CaptureHookTest() { pc.add_program("CAPTEST", [this] { return test_program(); }, sizeof(dialog::DialogData)); }
    ~CaptureHookTest() override {
        if (!pc.finished()) stop();
    }

    // Installs the hook in `mode` (or not at all) and waits, running the
    // jobs the test hands it, until told to stop.
    int test_program() {
        dialog::CaptureHook& h = dialog::data().hook;
        h.DontScan = mode;
        if (with_hook) dialog::start_scan(h);
        while (!stopping) {
            if (job) {
                std::function<void()> f = std::move(job);
                job = nullptr;
                f();
            }
            pc::Regs r{};
            r.ax = 0x8600;  // wait 1 ms
            r.dx = 1000;
            pc::int86(0x15, r);
        }
        dialog::end_scan(h);
        return 0;
    }

    void begin(uint16_t m, bool hook = true) {
        mode = m;
        with_hook = hook;
        stopping = false;
        pc.start("CAPTEST", ms_to_clocks(20));
        pc.advance_ms(20);  // start() returns at once when the machine was idle before
        ASSERT_FALSE(pc.finished());
        uint16_t hooked = 0;
        in_program([&] { hooked = dialog::data().hook.hooked; });
        ASSERT_EQ(hooked, hook ? 1 : 0);
    }
    void stop() {
        stopping = true;
        pc.advance_ms(20);
        EXPECT_TRUE(pc.finished());
    }

    // Runs `f` inside the test program.
    void in_program(std::function<void()> f) {
        job = std::move(f);
        pc.advance_ms(10);
        EXPECT_FALSE(job) << "the test program did not run the job";
    }

    Machine& m() { return pc.machine(); }
    Flags flags() {
        auto b = [&](uint16_t off) { return m().mem.read8((uint32_t(pc::BDA_SEG) << 4) + off); };
        return Flags{b(pc::BDA_KBD_FLAGS1), b(pc::BDA_KBD_FLAGS2), b(pc::BDA_KBD_FLAGS3)};
    }

    void send(const Bytes& bytes) {
        ASSERT_EQ(queue_scan_codes(m(), bytes), 0);
        pc.advance_ms(SETTLE_MS);
    }

    // Every key word in the BIOS buffer, taken with INT 16h 11h/10h.
    Words bios_keys() {
        Words keys;
        in_program([&] {
            for (;;) {
                pc::Regs r{};
                r.ax = 0x1100;
                pc::int86(0x16, r);
                if (r.zero()) return;
                r.ax = 0x1000;
                pc::int86(0x16, r);
                keys.push_back(r.ax);
            }
        });
        return keys;
    }
    // Every ring entry, taken out as the key field does.
    std::vector<Entry> ring() {
        std::vector<Entry> entries;
        in_program([&] {
            dialog::CaptureHook& h = dialog::data().hook;
            while (dialog::capture_pending(h)) {
                Entry e{};
                dialog::capture_take(h, e.scan, e.stat);
                entries.push_back(e);
            }
        });
        return entries;
    }

    Pc pc;
    uint16_t mode = CAPTURE;
    bool with_hook = true;
    bool stopping = false;
    std::function<void()> job;
};

TEST_F(CaptureHookTest, CaptureModeRecordsEachPressWithItsShiftWordAndPostsAMarker) {
    const struct Case {
        const char* what;
        Bytes bytes;
        std::vector<Entry> ring;
        Words keys;
    } cases[] = {
        {"a", {0x1E, 0x9E}, {{0x1E, 0x0000}}, {0x1E61, 0x1E7F}},
        {"left Ctrl alone", {0x1D, 0x9D}, {{0x1D, 0x0000}}, {0x1D7F}},
        {"right Ctrl alone", {0xE0, 0x1D, 0xE0, 0x9D}, {{0x1D, 0x0080}}, {0x1D7F}},
        {"left Shift alone", {0x2A, 0xAA}, {{0x2A, 0x0000}}, {0x2A7F}},
        {"left Alt alone", {0x38, 0xB8}, {{0x38, 0x0000}}, {0x387F}},
        {"left Ctrl + a", {0x1D, 0x1E, 0x9E, 0x9D}, {{0x1E, 0x0020}}, {0x1E01, 0x1E7F}},
        {"left Shift + a", {0x2A, 0x1E, 0x9E, 0xAA}, {{0x1E, 0x0002}}, {0x1E41, 0x1E7F}},
        {"left Alt + x", {0x38, 0x2D, 0xAD, 0xB8}, {{0x2D, 0x0008}}, {0x2D00, 0x2D7F}},
        {"right Ctrl + Shift + a", {0xE0, 0x1D, 0x36, 0x1E, 0x9E, 0xB6, 0xE0, 0x9D}, {{0x1E, 0x0011}},
         {0x1E01, 0x1E7F}},
        {"grey up arrow", {0xE0, 0x48, 0xE0, 0xC8}, {{0x48, 0x0080}}, {0x48E0, 0x487F}},
        {"a, b", {0x1E, 0x9E, 0x30, 0xB0}, {{0x1E, 0}, {0x30, 0}}, {0x1E61, 0x1E7F, 0x3062, 0x307F}},
        // the same make code in another shift state is a new press, not a repeat
        {"a, then left Ctrl + a", {0x1E, 0x9E, 0x1D, 0x1E, 0x9E, 0x9D}, {{0x1E, 0}, {0x1E, 0x0020}},
         {0x1E61, 0x1E7F, 0x1E01, 0x1E7F}},
        {"a, then left Shift + a", {0x1E, 0x9E, 0x2A, 0x1E, 0x9E, 0xAA}, {{0x1E, 0}, {0x1E, 0x0002}},
         {0x1E61, 0x1E7F, 0x1E41, 0x1E7F}},
        {"left Shift + a, then a", {0x2A, 0x1E, 0x9E, 0xAA, 0x1E, 0x9E}, {{0x1E, 0x0002}, {0x1E, 0}},
         {0x1E41, 0x1E7F, 0x1E61, 0x1E7F}},
        // withheld from the BIOS: only the marker arrives
        {"NumLock", {0x45, 0xC5}, {{0x45, 0x0000}}, {0x457F}},
        {"CapsLock", {0x3A, 0xBA}, {{0x3A, 0x0000}}, {0x3A7F}},
        {"ScrollLock", {0x46, 0xC6}, {{0x46, 0x0000}}, {0x467F}},
        {"F10", {0x44, 0xC4}, {{0x44, 0x0000}}, {0x447F}},
        {"F11", {0x57, 0xD7}, {{0x57, 0x0000}}, {0x577F}},
        {"F12", {0x58, 0xD8}, {{0x58, 0x0000}}, {0x587F}},
        {"grey Delete", {0xE0, 0x53, 0xE0, 0xD3}, {{0x53, 0x0080}}, {0x537F}},
        {"PrintScreen", {0xE0, 0x37, 0xE0, 0xB7}, {{0x37, 0x0080}}, {0x377F}},
        {"left Ctrl + F10", {0x1D, 0x44, 0xC4, 0x9D}, {{0x44, 0x0020}}, {0x447F}},
        {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {{0x45, 0x0100}}, {0x457F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(CAPTURE);
        Flags before = flags();
        send(c.bytes);
        EXPECT_EQ(bios_keys(), c.keys);
        EXPECT_EQ(ring(), c.ring);
        EXPECT_EQ(flags(), before) << "every key is released again and no lock state changed";
        stop();
    }
}

TEST_F(CaptureHookTest, CaptureModeLockKeyNeverReachesTheBios) {
    for (uint8_t lock : {0x45, 0x3A, 0x46}) {
        SCOPED_TRACE(int(lock));
        begin(CAPTURE);
        Flags before = flags();
        send({lock});
        EXPECT_EQ(flags(), before) << "not toggled, not held";
        send({uint8_t(lock | 0x80)});
        EXPECT_EQ(flags(), before);
        EXPECT_EQ(bios_keys(), Words{uint16_t((lock << 8) | 0x7F)});
        stop();
    }
    EXPECT_EQ(m().mem.read8(0x497) & LED_MASK, 0) << "no LED changed";
}

TEST_F(CaptureHookTest, HeldKeysAreRecordedOnce) {
    begin(CAPTURE);
    key_down(m(), 0x1E);
    pc.advance_ms(1500);  // well past the typematic delay
    key_up(m(), 0x1E);
    pc.advance_ms(SETTLE_MS);
    Words keys = bios_keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 0x1E7F), 1);
    EXPECT_GT(std::count(keys.begin(), keys.end(), 0x1E61), 5) << "the repeats reach the BIOS";
    EXPECT_EQ(ring(), (std::vector<Entry>{{0x1E, 0}}));

    // A modifier held alone repeats too; it is still one press, named as it began.
    key_down(m(), 0x1D);
    pc.advance_ms(1500);
    key_up(m(), 0x1D);
    pc.advance_ms(SETTLE_MS);
    EXPECT_EQ(bios_keys(), Words{0x1D7F});
    EXPECT_EQ(ring(), (std::vector<Entry>{{0x1D, 0}}));
}

TEST_F(CaptureHookTest, ShiftChordInBothModes) {
    for (uint16_t mode : {CAPTURE, PASS_THROUGH})
        for (bool left_first : {true, false}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (left_first ? " left first" : " right first"));
            uint8_t first = left_first ? 0x2A : 0x36, second = left_first ? 0x36 : 0x2A;
            begin(mode);
            send({0x1E, 0x9E, first, second});
            uint8_t first_bit = left_first ? KF1_LSHIFT : KF1_RSHIFT;
            EXPECT_EQ(flags().f1 & (KF1_LSHIFT | KF1_RSHIFT), first_bit) << "the BIOS has not seen the second Shift";
            send({uint8_t(second | 0x80), uint8_t(first | 0x80)});
            EXPECT_EQ(flags().f1 & (KF1_LSHIFT | KF1_RSHIFT), 0);
            Words keys = bios_keys();
            ASSERT_FALSE(keys.empty());
            EXPECT_EQ(keys.back(), dialog::KEY_SHIFT_CHORD);
            EXPECT_EQ(std::count(keys.begin(), keys.end(), dialog::KEY_SHIFT_CHORD), 1);
            EXPECT_TRUE(ring().empty());
            stop();
        }
}

// The same bytes with and without the hook in pass-through mode: the BIOS
// sees the same key words and keyboard flags after every step.
TEST_F(CaptureHookTest, PassThroughModeKeysReachTheBiosAsWithoutTheHook) {
    const std::vector<Bytes> steps = {
        {0x2A, 0x1E, 0x9E, 0xAA},             // A
        {0x30, 0xB0},                         // b
        {0x45, 0xC5}, {0x47, 0xC7},           // NumLock, keypad 7
        {0x45, 0xC5}, {0x47, 0xC7},           // NumLock again
        {0x3A, 0xBA}, {0x1E, 0x9E},           // CapsLock, a
        {0x3A, 0xBA}, {0x1E, 0x9E},           // CapsLock again
        {0x46, 0xC6}, {0x46, 0xC6},           // ScrollLock twice
        {0x44, 0xC4}, {0x58, 0xD8},           // F10, F12
        {0xE0, 0x53, 0xE0, 0xD3},             // grey Delete
        {0xE0, 0x37, 0xE0, 0xB7},             // PrintScreen
        {0xE0, 0x48, 0xE0, 0xC8},             // grey up arrow
        {0x38, 0x2D, 0xAD, 0xB8},             // Alt+X
        {0xE0, 0x1D, 0xE0, 0x4B, 0xE0, 0xCB, 0xE0, 0x9D},  // right Ctrl + grey left arrow
        {0x38, 0xB8},                         // Alt alone
        {0x1C, 0x9C},                         // Enter
    };
    auto trace = [&](bool hook, std::vector<Flags>& states) {
        begin(PASS_THROUGH, hook);
        for (const Bytes& s : steps) {
            send(s);
            states.push_back(flags());
        }
        return bios_keys();
    };
    std::vector<Flags> plain_states, hooked_states;
    Words plain = trace(false, plain_states);
    stop();
    Words hooked = trace(true, hooked_states);
    EXPECT_EQ(hooked, plain);
    EXPECT_EQ(hooked_states, plain_states);
    EXPECT_EQ(ring(), (std::vector<Entry>{{0x1C, 0}})) << "pass-through keeps only the newest key";
    stop();
}

TEST_F(CaptureHookTest, PassThroughModeLoneModifierEmptiesTheRing) {
    begin(PASS_THROUGH);
    send({0x1E, 0x9E, 0x30, 0xB0});
    dialog::CaptureHook h{};
    in_program([&] { h = dialog::data().hook; });
    EXPECT_EQ(h.byscanbuf[h.xout], 0x30);
    EXPECT_EQ((h.xout + 1) % dialog::CAPTURE_RING, h.xin);
    send({0x1D, 0x9D});
    EXPECT_TRUE(ring().empty());
    EXPECT_EQ(bios_keys(), (Words{0x1E61, 0x3062}));
}

TEST_F(CaptureHookTest, StartScanTwiceInstallsOnceAndEndScanRestoresTheVector) {
    begin(CAPTURE, false);
    pc::FarPtr bios = m().vector(0x09), own{}, saved{};
    auto start = [&] {
        in_program([&] {
            dialog::CaptureHook& h = dialog::data().hook;
            h.DontScan = CAPTURE;
            dialog::start_scan(h);
            own = pc::dos_get_vector(0x09);
            saved = h.saved;
        });
    };
    start();
    EXPECT_FALSE(own == bios);
    EXPECT_EQ(saved, bios);
    send({0x1E, 0x9E});
    pc::FarPtr first = own;
    start();
    EXPECT_EQ(own, first) << "not installed a second time";
    EXPECT_EQ(saved, bios) << "the BIOS routine is still the one chained to";
    EXPECT_TRUE(ring().empty()) << "the second start empties the ring";
    send({0x30, 0xB0});
    EXPECT_EQ(ring(), (std::vector<Entry>{{0x30, 0}}));
    EXPECT_EQ(bios_keys(), (Words{0x1E61, 0x1E7F, 0x3062, 0x307F}));

    uint16_t hooked = 1;
    in_program([&] {
        dialog::end_scan(dialog::data().hook);
        dialog::end_scan(dialog::data().hook);  // not installed: nothing happens
        hooked = dialog::data().hook.hooked;
    });
    EXPECT_EQ(m().vector(0x09), bios);
    EXPECT_EQ(hooked, 0);
    send({0x45, 0xC5, 0x2E, 0xAE});
    EXPECT_TRUE(ring().empty());
    EXPECT_EQ(bios_keys(), Words{0x2E63});
    EXPECT_TRUE(flags().f1 & KF1_NUM) << "NumLock reaches the BIOS again";
    stop();
    EXPECT_EQ(m().vector(0x09), bios);
}

TEST_F(CaptureHookTest, TheVectorIsRestoredWhenTheProgramEnds) {
    pc::FarPtr bios = m().vector(0x09);
    begin(CAPTURE);
    EXPECT_FALSE(m().vector(0x09) == bios);
    stop();
    EXPECT_EQ(m().vector(0x09), bios);
}

TEST_F(CaptureHookTest, FullBiosBufferDropsTheMarkerButKeepsTheEntry) {
    begin(CAPTURE);
    int stored = 0;
    in_program([&] {
        while (up::in_tabuf(0x3920) == 0) ++stored;
    });
    ASSERT_EQ(stored, 15);
    send({0x45, 0xC5});
    EXPECT_EQ(bios_keys(), Words(15, 0x3920)) << "no marker";
    send({0x1E, 0x9E});
    EXPECT_EQ(bios_keys(), (Words{0x1E61, 0x1E7F}));
    EXPECT_EQ(ring(), (std::vector<Entry>{{0x45, 0}, {0x1E, 0}}));
}

TEST_F(CaptureHookTest, TakingFromAnEmptyRingGivesNothing) {
    dialog::CaptureHook h{};
    h.xin = h.xout = 3;
    uint8_t scan = 0xAA;
    uint16_t stat = 0xAAAA;
    EXPECT_FALSE(dialog::capture_pending(h));
    dialog::capture_take(h, scan, stat);
    EXPECT_EQ(scan, 0);
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(h.xout, 3);
    h.xout = 9;
    h.xin = 0;
    h.byscanbuf[9] = 0x1E;
    h.wtstat[9] = 0x0020;
    ASSERT_TRUE(dialog::capture_pending(h));
    dialog::capture_take(h, scan, stat);
    EXPECT_EQ(scan, 0x1E);
    EXPECT_EQ(stat, 0x0020);
    EXPECT_EQ(h.xout, 0) << "wraps from 9 to 0";
}

}  // namespace
