/*
 * Reads the state of programs inside the virtual PC straight from its memory and words it for
 * people. program_record finds a program's data segment by name and views its start as a host
 * struct, so the struct layouts must match what the programs keep there. The status lines and the
 * key capture test both rest on that lookup; the ERRORLEVEL comes from the shell instead.
 */
#include "app/lib/qmpc_status.h"

#include "app/lib/qmfile_keys.h"
#include "dialog/program_data.h"
#include "sim/dos/programs.h"
#include "sim/harness.h"
#include "sim/shell/shell.h"
#include "tsr/state.h"
#include "up/mani_tst.h"

namespace app {

namespace {

// The record of a running program's data, or of the resident controller's; null when there is none.
template <class Record>
const Record* program_record(sim::Pc& pc, const char* name, bool resident) {
    // Takes the first instance that fits. Ended ones are skipped, since their data no longer
    // describes a running program, and an instance may have no program at all.
    for (auto& inst : pc.dos().instances)
        if (inst->resident == resident && !inst->ended && inst->program && inst->program->name == name)
            return reinterpret_cast<const Record*>(pc.machine().mem.at(inst->data_seg, 0));
    return nullptr;
}

const tsr::State* resident_state(sim::Pc& pc) { return program_record<tsr::State>(pc, "QM_TSR", true); }

std::string count_of(int16_t count, int16_t capacity) {
    return std::to_string(count) + "/" + std::to_string(capacity);
}

std::string user_name(const tsr::State& s) {
    if (!s.session) return "nobody logged in";
    std::string name;
    // Stops at the stored length, the size of the array or a zero byte, whichever comes first, so
    // a bad length cannot read past the name.
    for (int i = 0; i < s.iUserL && i < tsr::USER_MAX && s.byUser[i]; ++i) name += s.byUser[i];
    return name;
}

}  // namespace

std::string hot_key_name(uint8_t scan, uint16_t shift_word) {
    if (scan == 0xFF || scan == 0) return "none";
    struct Held {
        uint16_t bit;
        const char* name;
    } const held[] = {{up::TST_LCTRL, "left Ctrl"}, {up::TST_RCTRL, "right Ctrl"}, {up::TST_LALT, "left Alt"},
                      {up::TST_RALT, "right Alt"},  {up::TST_LSHIFT, "left Shift"}, {up::TST_RSHIFT, "right Shift"}};
    std::string name;
    // The table's order fixes the order in the name, whatever order the keys were pressed in.
    for (const Held& h : held)
        if (shift_word & h.bit) name += std::string(h.name) + "+";
    return name + qmfile::key_name(scan, shift_word);
}

std::vector<std::string> status_lines(sim::Pc& pc) {
    const tsr::State* s = resident_state(pc);
    // Without a resident controller there is no record to read, so this one line is the whole
    // answer.
    if (!s) return {"controller: not resident"};
    return {
        std::string("controller: resident, ") + (s->sperre ? "locked" : "free") +
            (s->nouser ? "; locking off: no user file when installed" : ""),
        "user: " + user_name(*s),
        "tables: filter " + count_of(s->iFiltAnz, tsr::FILT_MAX) + ", reassignment " +
            count_of(s->iNeuAnz, tsr::NEU_MAX) + ", macro " + count_of(s->iTnIAnz, tsr::TNI_MAX) + ", after-login " +
            count_of(s->iTnAAnz, tsr::TNA_MAX),
        "lock hot key: " + hot_key_name(s->bySperrScan, s->wSperrStat),
        "last error: " + std::to_string(s->iFehDat),
    };
}

bool key_capture_active(sim::Pc& pc) {
    const dialog::DialogData* d = program_record<dialog::DialogData>(pc, "QM_DIALO", false);
    // Both must hold: the hook is installed and scanning is not suspended. Without a running
    // dialog the pointer is null and the answer is false.
    return d && d->hook.hooked == 1 && d->hook.DontScan == 0;
}

std::string errorlevel_line(sim::Pc& pc) {
    int level = sim::shell_errorlevel(pc.machine());
    return level < 0 ? "errorlevel: no shell is running" : "errorlevel " + std::to_string(level);
}

}  // namespace app
