// One make byte through INT 09h: the BIOS alone, the resident controller with
// empty tables, with full tables (300 filter and 140 reassignment entries)
// that hold the key nowhere, and with full tables whose every entry has the
// key's scan code with another shift state (the worst case: each entry's
// shift word is compared). Releases are sent outside what is measured: they
// cost the same at every table size.
//
// Two more cases take the worst-case tables and collect only the first make
// byte after a change: after the filter table was loaded anew through the
// driver API, and after a login popup (which keeps the screen where the
// handler's table index lies while no popup runs).
//
// BM_MakeByteAgainstEmpty times rounds of full and empty tables alternately
// and reports full_over_empty. BM_MakeByte collects only the make bytes under
// callgrind (bench/instructions divides the total by make_bytes_collected).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "app/lib/catalog.h"
#include "pc/memory.h"
#include "sim/harness.h"
#include "sim/keyboard/keyboard.h"
#include "pc/bios.h"
#include "sim/keyboard/input.h"
#include "tsr/state.h"
#include "up/codstr.h"
#include "up/mani_tst.h"
#include "up/qmfkti15.h"
#include "up/userdat.h"

namespace {

constexpr uint8_t KEY = 0x39;  // Space
constexpr uint16_t LEFT_CTRL_ONLY = 0x4020;

enum Case { NO_CONTROLLER = 0, EMPTY_TABLES = 1, NO_MATCH = 2, WORST = 3, AFTER_TABLE_CHANGE = 4, AFTER_POPUP = 5 };

constexpr char USER[] = "anna", PASSWORD[] = "secret";
constexpr uint16_t ESC_KEY = 0x011B;

// One user without a settings file: a login loads nothing, the tables stay.
std::string user_file() {
    up::UserDat d{};
    d.iUserLan = int16_t(sizeof USER - 1);
    d.iPassLan = int16_t(sizeof PASSWORD - 1);
    std::memcpy(d.UserNam, USER, sizeof USER - 1);
    std::memcpy(d.Password, PASSWORD, sizeof PASSWORD - 1);
    up::codstr(d.UserNam, d.Password, d.iUserLan, d.iPassLan);
    return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

// Make bytes collected over the whole process (every run the library makes),
// so that callgrind's total divides by the right count.
uint64_t g_makes_collected = 0;

class KeyBytePc {
public:
    explicit KeyBytePc(Case c) : case_(c) {
        if (c == NO_CONTROLLER) return;
        app::register_deliverables();
        pc_.put_file("C:\\USERS.DAT", user_file());
        pc_.install_program("C:\\QM_TSR.EXE", "QM_TSR");
        pc_.run("QM_TSR @S C:\\USERS.DAT C:\\OUT.DAT");
        for (auto& inst : pc_.dos().instances)
            if (inst->resident) state_ = reinterpret_cast<tsr::State*>(pc_.machine().mem.at(inst->data_seg, 0));
        bool worst = c >= WORST;
        pc_.add_program("FILL", [worst] {
            for (int i = 0; i < tsr::FILT_MAX; ++i) up::QMFKTI15(up::FKT_FILTER_ADD, scan_of(worst, i), stat_of(worst));
            for (int i = 0; i < tsr::NEU_MAX; ++i) {
                up::QMFKTI15(up::FKT_NEU_NEW, scan_of(worst, i + 7), stat_of(worst));
                up::QMFKTI15(up::FKT_NEU_APPEND, 0x1E61, 0);
            }
            up::QMFKTI15(up::FKT_CHECK_ON, 0, 0);
            return 0;
        });
        pc_.run("FILL");
        pc_.add_program("REFILL", [] {
            up::QMFKTI15(up::FKT_FILTER_CLEAR, 0, 0);
            for (int i = 0; i < tsr::FILT_MAX; ++i) up::QMFKTI15(up::FKT_FILTER_ADD, KEY, LEFT_CTRL_ONLY);
            return 0;
        });
        pc_.add_program("LOGOFF", [] {
            up::QMFKTI15(up::FKT_SET_SESSION, 0, 0);
            up::QMFKTI15(up::FKT_SET_LOCK, 1, 0);
            return 0;
        });
        pc_.add_program("APP", [] {
            while (pc::bios_read_key() != ESC_KEY) {
            }
            return 0;
        });
    }

    // What the case does before each make byte it measures; "" or what went wrong.
    std::string before_make() {
        if (case_ == AFTER_TABLE_CHANGE) {
            pc_.run("REFILL");
            return state_->iFiltAnz == tsr::FILT_MAX ? "" : "the filter table was not loaded again";
        }
        if (case_ != AFTER_POPUP) return {};
        pc_.run("LOGOFF");
        if (!state_->sperre) return "the keyboard did not lock";
        pc_.start("APP");
        sim::Machine& m = pc_.machine();
        sim::press_key(m, KEY);  // opens the login window
        settle();
        sim::type_text(m, std::string(USER) + "\r");
        settle();
        sim::type_text(m, std::string(PASSWORD) + "\r");
        settle();
        if (state_->sperre || state_->session != 1) return "the login did not succeed";
        sim::press_key(m, 0x01);  // Esc ends APP
        settle();
        pc::set_bda_word(pc::BDA_KBD_HEAD, pc::bda_word(pc::BDA_KBD_TAIL));
        return {};
    }

    // Empty tables are full tables with their counts set to 0.
    void set_full(bool full) {
        if (!state_) return;
        state_->iFiltAnz = full ? tsr::FILT_MAX : 0;
        state_->iNeuAnz = full ? tsr::NEU_MAX : 0;
    }

    // "" when the machine is set up as the case's name says, else what is wrong.
    std::string check() {
        bool resident = state_ != nullptr;
        if (resident != (case_ != NO_CONTROLLER)) return "the controller is not resident as it should be";
        if (resident) {
            if (state_->iFiltAnz != tsr::FILT_MAX || state_->iNeuAnz != tsr::NEU_MAX)
                return "the tables are not full after filling";
            if (!state_->bPruefen) return "checking is off";
            for (int i = 0; i < tsr::FILT_MAX; ++i)
                if (std::string e = check_entry(state_->byFiltScan[i], state_->wFiltStat[i]); !e.empty()) return e;
            for (int i = 0; i < tsr::NEU_MAX; ++i)
                if (std::string e = check_entry(state_->byNeuScan[i], state_->wNeuStat[i]); !e.empty()) return e;
        }
        set_full(case_ != EMPTY_TABLES);
        if (std::string e = before_make(); !e.empty()) return e;
        uint16_t tail = pc::bda_word(pc::BDA_KBD_TAIL);
        make();
        if (pc::bda_word(pc::BDA_KBD_TAIL) == tail) return "the make byte did not reach the BIOS buffer";
        release();
        if (resident && (state_->byFiltHalt || state_->byNeuHalt)) return "the key was taken for a table entry";
        return {};
    }

    void make() {
        byte(KEY);
        pc::set_bda_word(pc::BDA_KBD_HEAD, pc::bda_word(pc::BDA_KBD_TAIL));
    }
    void release() { byte(uint8_t(KEY | 0x80)); }

private:
    static uint16_t scan_of(bool worst, int i) {
        if (worst) return KEY;
        uint16_t s = uint16_t(0x02 + i % 0x50);
        return s >= KEY ? uint16_t(s + 1) : s;  // every key but Space
    }
    static uint16_t stat_of(bool worst) { return worst ? LEFT_CTRL_ONLY : 0; }

    // Worst case: the key's scan code with a state the plain key is not in.
    // No match: any state, another scan code.
    std::string check_entry(uint8_t scan, uint16_t stat) const {
        bool ok = case_ >= WORST ? scan == KEY && !up::tstat_matches(0, stat) : scan != KEY;
        return ok ? "" : "an entry does not fit the case";
    }

    void byte(uint8_t b) {
        sim::Machine& m = pc_.machine();
        m.keyboard->output = b;  // port 60h reads the byte without the 8042's pacing
        pc::Regs r{};
        m.software_interrupt(0x09, r);
    }

    void settle() { pc_.run_until_idle(60 * sim::SECOND); }

    Case case_;
    sim::Pc pc_;
    tsr::State* state_ = nullptr;
};

std::unique_ptr<KeyBytePc> checked_pc(benchmark::State& state, Case c) {
    auto pc = std::make_unique<KeyBytePc>(c);
    if (std::string e = pc->check(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return nullptr;
    }
    return pc;
}

double seconds_for_makes(KeyBytePc& pc, bool full, int makes) {
    pc.set_full(full);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < makes; ++i) pc.make();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pc.release();
    return s;
}

// Full and empty tables in every iteration, so that the ratio comes from one run.
void BM_MakeByteAgainstEmpty(benchmark::State& state) {
    auto pc = checked_pc(state, Case(state.range(0)));
    if (!pc) return;
    const int makes = 256;
    double empty = 0, full = 0;
    for (auto _ : state) {
        double e = seconds_for_makes(*pc, false, makes), f = seconds_for_makes(*pc, true, makes);
        empty += e;
        full += f;
        state.SetIterationTime(e + f);
    }
    double bytes = double(state.iterations()) * makes;
    state.counters["empty_ns_per_make"] = empty * 1e9 / bytes;
    state.counters["full_ns_per_make"] = full * 1e9 / bytes;
    state.counters["full_over_empty"] = full / empty;
}
BENCHMARK(BM_MakeByteAgainstEmpty)->ArgName("tables")->Arg(NO_MATCH)->Arg(WORST)->UseManualTime();

// One case only; under callgrind only the make bytes are collected.
void BM_MakeByte(benchmark::State& state) {
    auto pc = checked_pc(state, Case(state.range(0)));
    if (!pc) return;
    uint64_t makes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (std::string e = pc->before_make(); !e.empty()) {
            state.SkipWithError(e.c_str());
            break;
        }
        state.ResumeTiming();
        CALLGRIND_TOGGLE_COLLECT;
        pc->make();
        CALLGRIND_TOGGLE_COLLECT;
        ++makes;
    }
    g_makes_collected += makes;
    state.counters["make_bytes_collected"] = double(g_makes_collected);
    state.counters["makes_per_s"] = benchmark::Counter(double(makes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakeByte)
    ->ArgName("case")
    ->Arg(NO_CONTROLLER)
    ->Arg(EMPTY_TABLES)
    ->Arg(NO_MATCH)
    ->Arg(WORST)
    ->Arg(AFTER_TABLE_CHANGE)
    ->Arg(AFTER_POPUP);

}  // namespace
