#include "tests/tsr/fixture.h"

#include <gtest/gtest.h>

#include <map>

#include "app/lib/catalog.h"
#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "up/qmfkti15.h"

namespace tsrtest {

namespace {

std::function<void()> g_popup;
int g_popups = 0;
pc::Regs g_popup_regs{};

void test_popup(pc::Regs& r) {
    ++g_popups;
    g_popup_regs = r;
    if (g_popup) g_popup();
}

// Spies, by the vector they hook; the host entry finds its spy through the vector number.
std::map<uint8_t, Spy*> g_spies;

template <uint8_t N>
void spy_entry(pc::Regs& r) {
    Spy* spy = g_spies[N];
    spy->calls.push_back(r);
    if (N == 0x09) spy->bytes.push_back(pc::inb(pc::PORT_KBD_DATA));
    pc::jump_to(spy->previous, r);
}

pc::Handler spy_handler(uint8_t n) {
    switch (n) {
        case 0x08: return &spy_entry<0x08>;
        case 0x09: return &spy_entry<0x09>;
        case 0x13: return &spy_entry<0x13>;
        case 0x15: return &spy_entry<0x15>;
        case 0x16: return &spy_entry<0x16>;
        case 0x21: return &spy_entry<0x21>;
        case 0x28: return &spy_entry<0x28>;
        case 0x33: return &spy_entry<0x33>;
        default: return nullptr;
    }
}

}  // namespace

Controller::Controller(Options o) {
    app::register_deliverables();
    g_popup = nullptr;
    g_popups = 0;
    if (o.user_file_bytes >= 0) pc.put_file("C:\\QM\\USERS.DAT", std::string(size_t(o.user_file_bytes), 'u'));
    if (o.before_install) o.before_install(m());
    for (uint8_t v : o.spies_before) spies_before.push_back(std::make_unique<Spy>(m(), v));
    pc.install_program("C:\\QM\\QM_TSR.EXE", "QM_TSR");
    install_code = pc.run("C:\\QM\\QM_TSR.EXE @S C:\\QM\\USERS.DAT C:\\QM\\OUT.DAT");
    for (auto& inst : pc.dos().instances)
        if (inst->resident && inst->program->name == "QM_TSR") resident_ = inst.get();
    EXPECT_EQ(install_code, 0);
    EXPECT_NE(resident_, nullptr);
}

tsr::State& Controller::state() { return *reinterpret_cast<tsr::State*>(m().mem.at(resident_->data_seg, 0)); }

int Controller::client(std::function<int()> body) {
    pc.add_program("CLIENT", std::move(body));
    return pc.run("CLIENT");
}

pc::Regs Controller::call(uint8_t f, uint16_t dx, uint16_t di) {
    pc::Regs out{};
    client([&] {
        out = up::qm_int15(f, dx, di);
        return 0;
    });
    return out;
}

int16_t Controller::fkt(uint8_t f, uint16_t par1, uint16_t par2) { return fkts({{f, par1, par2}}).at(0); }

std::vector<int16_t> Controller::fkts(const std::vector<std::vector<uint16_t>>& calls) {
    std::vector<int16_t> results;
    client([&] {
        for (const auto& c : calls)
            results.push_back(up::QMFKTI15(c.at(0), c.size() > 1 ? c[1] : 0, c.size() > 2 ? c[2] : 0));
        return 0;
    });
    return results;
}

void Controller::record_popup(std::function<void()> popup) {
    g_popup = std::move(popup);
    state().pPopup = pc::make_entry(&test_popup);
}

int Controller::popups_run() const { return g_popups; }
pc::Regs Controller::popup_regs() const { return g_popup_regs; }

std::vector<uint16_t> Controller::bios_buffer() {
    std::vector<uint16_t> words;
    uint16_t head = pc::bda_word(pc::BDA_KBD_HEAD), tail = pc::bda_word(pc::BDA_KBD_TAIL);
    uint16_t start = pc::bda_word(pc::BDA_KBD_START), end = pc::bda_word(pc::BDA_KBD_END);
    while (head != tail && words.size() < 64) {
        words.push_back(pc::peekw(pc::BDA_SEG, head));
        head = uint16_t(head + 2);
        if (head >= end) head = start;
    }
    return words;
}

bool Controller::keyboard_masked() { return (m().pic.imr & pc::IRQ1_KEYBOARD_BIT) != 0; }

Spy::Spy(sim::Machine& m, uint8_t vector) : m_(m), vector_(vector) {
    if (!spy_handler(vector)) ADD_FAILURE() << "no spy for vector " << int(vector);
    g_spies[vector] = this;
    previous = m.vector(vector);
    m.set_vector(vector, pc::make_entry(spy_handler(vector)));
}

Spy::~Spy() {
    m_.set_vector(vector_, previous);
    g_spies.erase(vector_);
}

int bios_buffer_words() {
    int head = pc::bda_word(pc::BDA_KBD_HEAD), tail = pc::bda_word(pc::BDA_KBD_TAIL);
    int size = pc::bda_word(pc::BDA_KBD_END) - pc::bda_word(pc::BDA_KBD_START);
    return ((tail - head + size) % size) / 2;
}

uint16_t bios_tick() { return pc::bda_word(pc::BDA_TIMER_COUNT); }

KeyRead read_key_noting() {
    KeyRead k{};
    k.key = pc::bios_read_key();
    k.tick = bios_tick();
    k.left = bios_buffer_words();
    k.masked = (pc::inb(pc::PORT_PIC_MASK) & pc::IRQ1_KEYBOARD_BIT) != 0;
    return k;
}

std::vector<uint16_t> sample_words(int n, int first) {
    static const uint8_t scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    std::vector<uint16_t> words;
    for (int i = first; i < first + n; ++i) {
        int letter = i % 26;
        char c = char((i / 26) % 2 ? 'A' + letter : 'a' + letter);
        words.push_back(pc::word(scans[letter], uint8_t(c)));
    }
    return words;
}

std::vector<uint16_t> mouse_functions(const Spy& spy) {
    std::vector<uint16_t> out;
    for (const auto& r : spy.calls) out.push_back(r.ax);
    return out;
}

}  // namespace tsrtest
