// mkcodetab: makes the scan-code table supplied with the system. TASTLERN
// runs on a virtual PC while the letter block of a US keyboard is typed into
// it, key by key, and the table it writes is copied out.
//
//   mkcodetab OUTPUT [TEXTFILE]
//
// With TEXTFILE (the text file "@QM$OUT1.DAT") the key names come from its
// texts 250 to 269, else they are TASTLERN's built-in names.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/lib/catalog.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"

namespace {

// The keys of the letter block, row by row, unshifted; Enter ends the recording.
constexpr const char* LETTER_BLOCK[] = {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'", "zxcvbnm,./", " "};

bool read_file(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool type_key(sim::Pc& pc, char c) {
    if (sim::type_text(pc.machine(), std::string(1, c)) != 0) return false;
    pc.run_until_idle();
    return true;
}

int fail(const std::string& why) {
    std::cerr << "mkcodetab: " << why << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: mkcodetab OUTPUT [TEXTFILE]\n";
        return 2;
    }
    app::register_deliverables();
    sim::Pc pc;
    if (argc == 3) {
        std::string texts;
        if (!read_file(argv[2], texts)) return fail(std::string("cannot read ") + argv[2]);
        pc.put_file("C:\\@QM$OUT1.DAT", texts);
    }
    pc.install_program("C:\\TASTLERN.EXE", "TASTLERN");
    pc.start("TASTLERN C:\\CODE.DAT");
    for (const char* row : LETTER_BLOCK)
        for (const char* c = row; *c; ++c)
            if (!type_key(pc, *c)) return fail(std::string("no key for '") + *c + "'");
    type_key(pc, '\n');
    for (int s = 0; s < 10 && !pc.finished(); ++s) pc.advance(sim::SECOND);
    if (!pc.finished()) return fail("TASTLERN did not end");
    if (pc.exit_code() != 0) return fail("TASTLERN ended with " + std::to_string(pc.exit_code()));
    auto table = pc.file("C:\\CODE.DAT");
    if (!table || table->size() != 656) return fail("TASTLERN wrote no table");
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << *table;
    if (!out) return fail(std::string("cannot write ") + argv[1]);
    return 0;
}
