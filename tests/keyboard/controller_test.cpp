// The keyboard controller's side: port 60h and 64h, IRQ 1 held back while it is
// masked or interrupts are disabled, the pacing of bytes, and the INT 15h
// AH=4Fh intercept the BIOS offers every byte to.
#include "keyboard_fixture.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/ports.h"
#include "pc/program.h"
#include "sim/keyboard/bios_buffer.h"

namespace kbtest {
namespace {

// Runs small programs inside the virtual PC that hold keyboard bytes back, watch them or change
// them, and checks what the ports showed as well as the words INT 16h returned in the end. The
// tests queue the input from outside, at chosen virtual times, and the programs leave their
// findings in variables the test reads after the run. The two hooking programs keep the vector
// they replaced in their globals, their handlers jump on to it, and both put it back before they
// end. The closing tests settle when the machine counts as idle, which the start and run calls of
// the others rely on.
std::vector<uint16_t> words_of(const std::string& text) {
    std::vector<uint16_t> out;
    for (char c : text) {
        uint8_t make;
        bool shift;
        key_for_char(c, make, shift);
        out.push_back(uint16_t((make << 8) | uint8_t(c)));
    }
    return out;
}

// What a program saw while keys were held back, and the words it read afterwards. The count starts
// at -1 so that a program that never took it cannot pass for one that found an empty buffer.
struct HeldBack {
    uint8_t status = 0;
    int stored = -1;
    std::vector<uint16_t> keys;
};

// Each read waits for a key, so a program that asks for more words than were typed never finishes.
std::vector<uint16_t> read_n(int n) {
    std::vector<uint16_t> keys;
    for (int i = 0; i < n; ++i) keys.push_back(pc::bios_read_key());
    return keys;
}

TEST_F(KeyboardTest, MaskedIrq1HoldsKeysBackUntilUnmasked) {
    HeldBack seen;
    pc.add_program("MASKER", [&] {
        pc::mask_irq(pc::IRQ1_KEYBOARD_BIT);
        // This wait has to outlast the 100 ms before the typing starts, or there would be nothing
        // to hold back when the status and the count are taken.
        pc::bios_wait(1000000);
        seen.status = pc::inb(pc::PORT_KBD_STATUS);
        seen.stored = bios_buffer_count(sim::Machine::current());
        pc::unmask_irq(pc::IRQ1_KEYBOARD_BIT);
        seen.keys = read_n(11);
        return 0;
    });
    type_text(m(), "hello world", m().now() + ms_to_clocks(100));
    EXPECT_EQ(pc.run("MASKER"), 0);
    EXPECT_EQ(seen.status & 0x01, 0x01) << "the first byte waits in the output buffer";
    EXPECT_EQ(seen.stored, 0);
    EXPECT_EQ(seen.keys, words_of("hello world"));
}

TEST_F(KeyboardTest, DisabledInterruptsHoldKeysBackUntilEnabled) {
    HeldBack seen;
    pc.add_program("CLIER", [&] {
        pc::cli();
        // Reading the port passes virtual time without enabling interrupts, and the loop runs well
        // beyond the 50 ms at which the text comes due.
        for (int i = 0; i < 150000; ++i) pc::inb(pc::PORT_KBD_STATUS);  // about 125 ms of polling
        seen.status = pc::inb(pc::PORT_KBD_STATUS);
        seen.stored = bios_buffer_count(sim::Machine::current());
        pc::sti();
        seen.keys = read_n(3);
        return 0;
    });
    type_text(m(), "xyz", m().now() + ms_to_clocks(50));
    EXPECT_EQ(pc.run("CLIER"), 0);
    EXPECT_EQ(seen.status & 0x01, 0x01);
    EXPECT_EQ(seen.stored, 0);
    EXPECT_EQ(seen.keys, words_of("xyz"));
}

// ---------------------------------------------------------------- a spy on INT 09h

struct SpyState {
    pc::FarPtr previous;
};

struct SpyRecord {
    uint8_t first, second;  // two reads of port 60h
    uint8_t status_after;   // port 64h after them
    Clock at;
};
// Where the handler puts its records. The handler is a plain function that receives only
// registers, so it reaches the running test through this pointer, which must be set whenever the
// hook can be called.
std::vector<SpyRecord>* g_spy = nullptr;

// Reads the byte twice and the status once, then leaves storing the key and ending the interrupt
// to the handler that was there before.
void spy_handler(pc::Regs& r) {
    uint8_t first = pc::inb(pc::PORT_KBD_DATA);
    uint8_t second = pc::inb(pc::PORT_KBD_DATA);
    uint8_t status = pc::inb(pc::PORT_KBD_STATUS);
    g_spy->push_back(SpyRecord{first, second, status, sim::Machine::current().now()});
    pc::jump_to(pc::globals_as<SpyState>().previous, r);  // the BIOS reads the byte again
}

class SpyTest : public KeyboardTest {
protected:
    SpyTest() {
        g_spy = &records;
        pc.add_program("SPY", [this] {
            auto& s = pc::globals_as<SpyState>();
            s.previous = pc::dos_get_vector(0x09);
            pc::dos_set_vector(0x09, pc::make_entry(&spy_handler));
            // The tests built on this program must type exactly three characters: with fewer it
            // would stay in this read.
            keys = read_n(3);
            // The third word is complete at its make code, while the break byte is still to come;
            // restoring the vector at once would leave that byte out of the records.
            pc::bios_wait(50000);  // the last break code
            pc::dos_set_vector(0x09, s.previous);
            return 0;
        });
    }
    ~SpyTest() override { g_spy = nullptr; }
    std::vector<SpyRecord> records;
    std::vector<uint16_t> keys;
};

TEST_F(SpyTest, PortSixtyReturnsTheSameByteOnEveryReadAndTheBiosStillGetsIt) {
    pc.start("SPY");
    type_text(m(), "aB1");
    pc.run_until_idle();
    ASSERT_TRUE(pc.finished());
    // A break code is the make code plus 80h. 'a' gives 1Eh 9Eh, 'B' gives 30h B0h between the
    // Shift bytes 2Ah and AAh, and '1' gives 02h 82h.
    std::vector<uint8_t> expected{0x1E, 0x9E, 0x2A, 0x30, 0xB0, 0xAA, 0x02, 0x82};
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].first, expected[i]);
        EXPECT_EQ(records[i].second, expected[i]);
        EXPECT_EQ(records[i].status_after & 0x01, 0) << "reading cleared the output buffer flag";
    }
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E61, 0x3042, 0x0231}));
}

TEST_F(SpyTest, BytesQueuedTogetherArriveAboutOneMillisecondApart) {
    pc.start("SPY");
    type_text(m(), "abc");
    pc.run_until_idle();
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 1; i < records.size(); ++i) {
        Clock gap = records[i].at - records[i - 1].at;
        EXPECT_GE(gap, ms_to_clocks(1));
        EXPECT_LT(gap, ms_to_clocks(2));
    }
}

TEST_F(SpyTest, BytesTypedLaterArriveAtTheirTime) {
    pc.start("SPY");
    Clock t0 = m().now();
    press_keys(m(), "a", t0 + ms_to_clocks(300));
    press_keys(m(), "b", t0 + ms_to_clocks(100));  // queued second, typed first
    press_keys(m(), "c", t0 + ms_to_clocks(500));
    pc.run_until_idle();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].first, 0x30);
    EXPECT_GE(records[0].at, t0 + ms_to_clocks(100));
    EXPECT_LT(records[0].at, t0 + ms_to_clocks(101));
    // Records 0 and 1 are the make and break of 'b', so the make of 'a' is record 2, although 'a'
    // was queued first.
    EXPECT_EQ(records[2].first, 0x1E);
    EXPECT_GE(records[2].at, t0 + ms_to_clocks(300));
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x3062, 0x1E61, 0x2E63}));
}

// ---------------------------------------------------------------- INT 15h AH=4Fh

struct InterceptState {
    pc::FarPtr previous;
};

// Swallows 'a' and turns 'b' into 'c'; passes everything else on.
void intercept_handler(pc::Regs& r) {
    // Other INT 15h functions share this vector and have to go on untouched.
    if (r.ah() == 0x4F) {
        if (r.al() == 0x1E) {
            // Carry clear on return tells the BIOS to drop the byte, so this path must not jump on
            // to the previous handler.
            r.set_carry(false);
            return;
        }
        // Only the make code is rewritten. The break B0h passes as it is, which does no harm to
        // the words since a letter's break code types nothing.
        if (r.al() == 0x30) r.set_al(0x2E);
    }
    pc::jump_to(pc::globals_as<InterceptState>().previous, r);
}

TEST_F(KeyboardTest, Int15InterceptCanSwallowOrRewriteAByte) {
    std::vector<uint16_t> keys;
    pc.add_program("HOOK15", [&] {
        auto& s = pc::globals_as<InterceptState>();
        s.previous = pc::dos_get_vector(0x15);
        pc::dos_set_vector(0x15, pc::make_entry(&intercept_handler));
        // Four characters are typed but 'a' is swallowed, so three words arrive: 2E63h for the
        // rewritten 'b', then 'd' and 'x'.
        keys = read_n(3);
        pc::dos_set_vector(0x15, s.previous);
        return 0;
    });
    pc.start("HOOK15");
    type_text(m(), "abdx");
    pc.run_until_idle();
    ASSERT_TRUE(pc.finished());
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x2E63, 0x2064, 0x2D78}));
}

TEST_F(KeyboardTest, KeyboardCommandsAreAcknowledged) {
    uint8_t leds_flags = 0;
    pc.add_program("LEDS", [&] {
        // EDh is the command to set the lamps and 07h the mask that lights all three. The
        // keyboard's answers come back as bytes through IRQ 1, so the flag can be read only after
        // a wait.
        pc::outb(pc::PORT_KBD_DATA, 0xED);
        pc::outb(pc::PORT_KBD_DATA, 0x07);
        pc::bios_wait(50000);
        leds_flags = pc::bda_byte(pc::BDA_KBD_LEDS);
        return 0;
    });
    EXPECT_EQ(pc.run("LEDS"), 0);
    EXPECT_EQ(leds_flags & LED_ACK, LED_ACK);
    EXPECT_TRUE(read_keys(true).empty()) << "acknowledgements type nothing";
}

// ---------------------------------------------------------------- idle

TEST_F(KeyboardTest, MachineIsIdleOnlyWhenNoInputIsPending) {
    std::vector<uint16_t> keys;
    pc.add_program("READ2", [&] {
        keys = read_n(2);
        return 0;
    });
    Clock t0 = m().now();
    press_keys(m(), "a", t0 + SECOND);
    press_keys(m(), "b", t0 + 2 * SECOND);
    // start() returns once the machine is idle. Both keys are still in the future here, so it has
    // to run on through two virtual seconds instead of stopping at the empty buffer.
    pc.start("READ2");
    EXPECT_TRUE(pc.finished()) << "not idle while typed keys wait";
    EXPECT_GE(m().now(), t0 + 2 * SECOND);
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E61, 0x3062}));
    EXPECT_FALSE(keyboard_has_pending_input(m()));
}

// A program that empties the keyboard buffer and goes on working (opening
// files, as a settings loader does) is not waiting for a key: only the key
// wait it ends in makes the machine idle.
TEST_F(KeyboardTest, PollingBeforeOtherWorkIsNotIdle) {
    bool in_final_wait = false;
    pc.add_program("T", [&] {
        uint16_t key = 0;
        for (int i = 0; i < 6; ++i) {
            pc::bios_key_ready(key);
            uint16_t handle = 0;
            // The result is ignored; the DOS call is there as work between two polls.
            pc::dos_open("MISSING.DAT", 0, handle);
            // Charges a whole timer tick per round, so the polls lie apart in virtual time as they
            // would in a program that is busy.
            m().charge(CLOCKS_PER_TICK);
        }
        in_final_wait = true;
        // No key is ever typed, so the program stays in this read, and the flag set just before
        // proves that start() did not give up during one of the polls.
        return int(pc::bios_read_key() & 0xFF);
    });
    pc.start("T");
    EXPECT_TRUE(in_final_wait);
    EXPECT_FALSE(pc.finished());
}

}  // namespace
}  // namespace kbtest
