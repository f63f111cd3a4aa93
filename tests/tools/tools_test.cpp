#include "tests/tools/tools_test.h"

#include "app/lib/catalog.h"
#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/memory.h"
#include "rt/process.h"
#include "sim/dos/dos.h"
#include "sim/keyboard/input.h"
#include "tsr/state.h"
#include "up/qmfkti15.h"

namespace toolstest {

std::string text_file(const std::map<int, std::string>& texts) {
    int last = texts.empty() ? -1 : texts.rbegin()->first;
    std::string bytes(size_t(last + 1) * 90, '\0');
    for (const auto& [number, text] : texts) {
        size_t at = size_t(number) * 90;
        bytes[at] = char(text.size());
        bytes.replace(at + 2, text.size(), text);
    }
    return bytes;
}

std::map<int, std::string> numbered_texts(int first, int last) {
    std::map<int, std::string> texts;
    for (int n = first; n <= last; ++n) texts[n] = "T" + std::to_string(n);
    return texts;
}

std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::vector<uint16_t> key_words(const std::string& text) {
    std::vector<uint16_t> words;
    for (char c : text) {
        uint8_t make = 0;
        bool shift = false;
        EXPECT_TRUE(sim::key_for_char(c, make, shift)) << c;
        words.push_back(pc::word(make, uint8_t(c)));
    }
    return words;
}

std::string printed(const std::string& text) { return "\r\n\r\n\t" + text; }

ToolPc::ToolPc() {
    app::register_deliverables();
    sim::set_root_environment(m(), {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\QM"});
    for (const char* name : {"QM_SET", "QM_MAKRO", "QM_DOS", "SHUT_QM", "QM_DIA", "QM_BYE", "QM_ERROR", "QM_INFO",
                             "TASTLERN"})
        pc.install_program(std::string("C:\\QM\\") + name + ".EXE", name);
}

int ToolPc::run(const std::string& command_line) {
    pc.dos().captured_output.clear();
    int code = pc.run(command_line);
    output_ = pc.dos().captured_output;
    return code;
}

StandIn& ToolPc::stand_in(const std::string& file) {
    StandIn& s = stand_ins_[file];
    std::string program = "SI_" + file;
    sim::programs().add(sim::Program{program,
                                     [&s] {
                                         ++s.runs;
                                         s.args.clear();
                                         char arg[128];
                                         for (int i = 1; rt::arg_copy(i, arg, sizeof arg); ++i) s.args.push_back(arg);
                                         return s.exit_code;
                                     },
                                     1024, 1024});
    pc.install_program("C:\\QM\\" + file + ".EXE", program);
    return s;
}

int ToolPc::install_controller(const std::string& user_file) {
    pc.install_program("C:\\QM\\QM_TSR.EXE", "QM_TSR");
    return pc.run("QM_TSR @S " + user_file + " " + TEXT_FILE + " t");
}

void ToolPc::in_dos(std::function<void()> body) {
    pc.add_program("TOOLTEST", [body] {
        body();
        return 0;
    });
    EXPECT_EQ(pc.run("TOOLTEST"), 0) << "the test program did not end";
}

int ToolPc::bios_buffer_words() {
    int head = pc::bda_word(pc::BDA_KBD_HEAD), tail = pc::bda_word(pc::BDA_KBD_TAIL);
    int size = pc::bda_word(pc::BDA_KBD_END) - pc::bda_word(pc::BDA_KBD_START);
    return ((tail - head + size) % size) / 2;
}

tsr::State* resident_state(sim::Pc& pc) {
    for (auto& inst : pc.dos().instances)
        if (inst->resident && inst->program->name == "QM_TSR")
            return reinterpret_cast<tsr::State*>(pc.machine().mem.at(inst->data_seg, 0));
    return nullptr;
}

// ---- the fake controller

namespace {

FakeController* g_fake = nullptr;

void fake_int15(pc::Regs& r) {
    FakeController& f = *g_fake;
    if (r.ax != up::QM_API_AX || r.bx != up::QM_SIGNATURE) return pc::jump_to(f.previous, r);
    f.calls.push_back(ApiCall{r.cl(), r.dx, r.di});
    auto it = f.answers.find(r.cl());
    Answer a = it == f.answers.end() ? Answer{} : it->second;
    r.set_ch(uint8_t(r.ch() | a.status));
    if (a.dx) r.dx = *a.dx;
    r.set_carry(false);
}

}  // namespace

FakeController::FakeController(sim::Machine& machine) : m(machine) {
    answers[up::FKT_PRESENT] = Answer{0x01, up::QM_PRESENCE_REPLY};
    g_fake = this;
    previous = m.vector(0x15);
    m.set_vector(0x15, pc::make_entry(&fake_int15));
}

FakeController::~FakeController() {
    m.set_vector(0x15, previous);
    g_fake = nullptr;
}

std::vector<uint8_t> FakeController::functions() const {
    std::vector<uint8_t> f;
    for (const ApiCall& c : calls) f.push_back(c.fkt);
    return f;
}

}  // namespace toolstest
