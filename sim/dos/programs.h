// Programs the virtual PC can run, and their running or resident copies.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/cpu.h"
#include "pc/program.h"

namespace sim {

struct Program {
    std::string name;  // upper case, e.g. "QM_TSR"
    std::function<int()> main;
    uint16_t code_size = 0;
    uint16_t data_size = 0;
};

// One copy of a program in memory: PSP, code (entry points), data (globals).
struct Instance {
    const Program* program = nullptr;
    uint16_t psp = 0;
    uint16_t code_seg = 0;
    uint16_t data_seg = 0;
    uint16_t end_seg = 0;  // first paragraph after the image
    // Its entries in the order make_entry handed them out; entry i lies at
    // offset 4 * i of the code segment.
    pc::Handler entries[pc::MAX_ENTRIES] = {};
    int entry_count = 0;
    bool resident = false;
    bool windows = false;  // a Windows task or library (win16), not a DOS process
    int active = 0;      // its main or handlers running now
    bool ended = false;  // its memory was freed while it was active: it goes when they return
};

// The catalogue of programs, by name. Program files on the virtual drive
// name the program they start (see program_file_bytes).
class ProgramRegistry {
public:
    void add(Program p);
    void add(const std::string& name, const pc::ProgramImage& image);
    const Program* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Program> programs_;
};

// Every deliverable and test program registers here before machines boot.
ProgramRegistry& programs();

// The bytes of a program file that starts `name`: an MZ header followed by a tag.
std::string program_file_bytes(const std::string& name);
// The program named in such a file, or empty.
std::string program_name_in_file(const std::string& bytes);

}  // namespace sim
