// A small resident program that hooks INT 09h and INT 08h, passes both on to
// the handlers before it, stays resident (DOS 31h) and is removed again by a
// second run (vectors restored, memory freed with 49h): the mechanism the
// resident keyboard controller is built on.
#include "keyboard_fixture.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/ports.h"
#include "pc/program.h"
#include "sim/dos/programs.h"

namespace kbtest {
namespace {

// One program plays both parts: without a switch it hooks the keyboard and timer interrupts and
// stays resident, and with /U a second copy finds the first, restores its vectors and frees its
// memory. The two copies share nothing but the layout of HookState, which the second reads out of
// the first one's data segment. The tests run it on the virtual PC, compare vectors, free memory
// and tick counts before and after, and then check that removal is refused, with nothing changed,
// when the vectors lead elsewhere.
constexpr uint16_t SIGNATURE = 0x4B48;  // "HK"

struct HookState {
    uint16_t signature;
    uint16_t psp;
    pc::FarPtr previous09, previous08;
    // The entries this copy installed. Removal compares them with the live vectors, because
    // restoring the old ones over a later hook would cut that hook off.
    pc::FarPtr own09, own08;
    uint16_t key_bytes;
    uint8_t last_byte;
    uint32_t ticks;
};

void keyboard_hook(pc::Regs& r) {
    HookState& s = pc::globals_as<HookState>();
    ++s.key_bytes;
    // Reading the port does not use the byte up; the previous handler reads the same one again.
    s.last_byte = pc::inb(pc::PORT_KBD_DATA);
    pc::jump_to(s.previous09, r);
}

void timer_hook(pc::Regs& r) {
    HookState& s = pc::globals_as<HookState>();
    ++s.ticks;
    pc::jump_to(s.previous08, r);
}

bool removal_requested() {
    uint16_t psp = pc::dos_get_psp();
    uint8_t n = pc::peekb(psp, pc::PSP_TAIL_LENGTH);
    // The sum is computed as int, so an empty tail gives no rounds at all. With " /U" the length
    // is 3 and the second round finds the pair.
    for (uint8_t i = 0; i + 1 < n; ++i) {
        char c = char(pc::peekb(psp, uint16_t(pc::PSP_TAIL + i)));
        char d = char(pc::peekb(psp, uint16_t(pc::PSP_TAIL + i + 1)));
        if (c == '/' && (d == 'u' || d == 'U')) return true;
    }
    return false;
}

int install() {
    HookState& s = pc::globals_as<HookState>();
    s.signature = SIGNATURE;
    s.psp = pc::dos_get_psp();
    // The old vectors must be in the record before the new ones are set, since a hook jumps
    // through them on its very first interrupt.
    s.previous09 = pc::dos_get_vector(0x09);
    s.previous08 = pc::dos_get_vector(0x08);
    s.own09 = pc::make_entry(&keyboard_hook);
    s.own08 = pc::make_entry(&timer_hook);
    // Keeps a key or a tick from arriving while only one of the two vectors is changed.
    pc::cli();
    pc::dos_set_vector(0x09, s.own09);
    pc::dos_set_vector(0x08, s.own08);
    pc::sti();
    // Counts from the PSP through the end of the record, rounded up to whole 16-byte paragraphs: a
    // record of 33 bytes would take (33 + 15) / 16 = 3.
    uint16_t paragraphs = uint16_t(pc::data_segment() - s.psp + (sizeof(HookState) + 15) / 16);
    // Ends the program, so control does not come back here and no value is returned.
    pc::dos_keep_resident(0, paragraphs);
}

// The resident copy lies where the INT 09h vector points; its record sits at the
// same distance from its code as this copy's record from this copy's code.
int remove() {
    pc::FarPtr v09 = pc::dos_get_vector(0x09);
    // With code at 2000h and data at 2100h in this copy, a vector into segment 1800h puts the
    // resident record at 1900h.
    uint16_t resident_data = uint16_t(v09.seg + (pc::data_segment() - pc::code_segment()));
    HookState s;
    pc::far_read(pc::FarPtr{0, resident_data}, &s, sizeof s);
    if (s.signature != SIGNATURE) return 1;  // not installed
    // The own entries mean something only once the signature matched. Both refusals come before
    // the first change, so they leave the resident copy working.
    if (!(v09 == s.own09) || !(pc::dos_get_vector(0x08) == s.own08)) return 2;  // hooked over since
    pc::cli();
    pc::dos_set_vector(0x09, s.previous09);
    pc::dos_set_vector(0x08, s.previous08);
    pc::sti();
    // The environment is a block of its own, and its segment is noted in the resident PSP, so it
    // has to be freed before the PSP's block.
    if (pc::dos_free(pc::peekw(s.psp, pc::PSP_ENVIRONMENT)) != 0) return 3;
    if (pc::dos_free(s.psp) != 0) return 4;
    return 0;
}

int hook_demo() { return removal_requested() ? remove() : install(); }

class ResidentHookTest : public KeyboardTest {
protected:
    ResidentHookTest() {
        pc.add_program("HOOKDEMO", &hook_demo, sizeof(HookState));
        pc.add_program("READ2", [this] {
            keys.clear();
            keys.push_back(pc::bios_read_key());
            keys.push_back(pc::bios_read_key());
            return 0;
        });
    }

    // Points straight into the machine's memory, so the counters can be read again later without a
    // new lookup. Null when no copy is resident.
    const HookState* resident_state() {
        for (auto& inst : pc.dos().instances)
            if (inst->resident && inst->program->name == "HOOKDEMO")
                return reinterpret_cast<const HookState*>(m().mem.at(inst->data_seg, 0));
        return nullptr;
    }

    std::vector<uint16_t> type_and_read(const char* two_chars) {
        pc.start("READ2");
        type_text(m(), two_chars);
        pc.run_until_idle();
        EXPECT_TRUE(pc.finished());
        return keys;
    }

    // The BIOS tick count is 32 bits wide, low word at 46Ch and high word at 46Eh.
    uint32_t bios_ticks() { return m().mem.read16(0x46C) | (uint32_t(m().mem.read16(0x46E)) << 16); }

    std::vector<uint16_t> keys;
};

TEST_F(ResidentHookTest, HooksPassKeysAndTicksOnAndRemovalRestoresEverything) {
    pc::FarPtr bios09 = m().vector(0x09), bios08 = m().vector(0x08);
    uint16_t free_before = sim::mcb_largest_free(m());

    ASSERT_EQ(pc.run("HOOKDEMO"), 0);
    // The high byte tells how the program ended; 3 stands for staying resident.
    EXPECT_EQ(pc.dos().last_exit >> 8, 3) << "ended resident";
    const HookState* s = resident_state();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(m().vector(0x09) == bios09);
    EXPECT_FALSE(m().vector(0x08) == bios08);
    EXPECT_LT(sim::mcb_largest_free(m()), free_before);

    EXPECT_EQ(type_and_read("ok"), (std::vector<uint16_t>{0x186F, 0x256B}));
    // READ2 ends at the make code of 'k', and the break is still on its way. Two keys make four
    // bytes, the last being 25h + 80h = A5h.
    pc.advance_ms(SETTLE_MS);
    EXPECT_EQ(s->key_bytes, 4);
    EXPECT_EQ(s->last_byte, 0xA5) << "the break of 'k' was the last byte";

    uint32_t ticks_before = bios_ticks(), counted_before = s->ticks;
    pc.advance(10 * sim::SECOND);
    // The timer ticks about 18.2 times a second, so ten seconds give 182.
    EXPECT_EQ(bios_ticks() - ticks_before, 182u) << "ticks reach the BIOS";
    EXPECT_EQ(s->ticks - counted_before, 182u);

    EXPECT_EQ(pc.run("HOOKDEMO /U"), 0);
    EXPECT_TRUE(m().vector(0x09) == bios09);
    EXPECT_TRUE(m().vector(0x08) == bios08);
    EXPECT_EQ(resident_state(), nullptr);
    EXPECT_EQ(sim::mcb_largest_free(m()), free_before) << "the resident blocks are free again";

    EXPECT_EQ(type_and_read("go"), (std::vector<uint16_t>{0x2267, 0x186F}));
    ticks_before = bios_ticks();
    pc.advance(sim::SECOND);
    EXPECT_EQ(bios_ticks() - ticks_before, 18u);
    EXPECT_EQ(m().stray_calls, 0);
}

TEST_F(ResidentHookTest, RemovalRefusesWhenNotInstalledOrHookedOver) {
    EXPECT_EQ(pc.run("HOOKDEMO /U"), 1);
    ASSERT_EQ(pc.run("HOOKDEMO"), 0);
    pc::FarPtr ours = m().vector(0x09);
    // The INT 28h vector serves as a foreign address. No signature lies at the computed distance
    // from it, so the result is 1, as if nothing were installed.
    m().set_vector(0x09, m().vector(0x28));  // someone else hooked INT 09h after it
    EXPECT_EQ(pc.run("HOOKDEMO /U"), 1) << "the vector no longer leads to it";
    m().set_vector(0x09, ours);
    m().set_vector(0x08, m().vector(0x28));
    // INT 09h leads to the resident copy again, so the signature is found, and the changed INT 08h
    // vector alone brings the refusal.
    EXPECT_EQ(pc.run("HOOKDEMO /U"), 2);
    EXPECT_NE(resident_state(), nullptr);
}

}  // namespace
}  // namespace kbtest
