// What the fuzz targets share: one virtual PC for the whole run, on which each
// input is put as a file and the reader under test runs as a DOS program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/harness.h"

namespace fuzz {

inline sim::Pc& pc() {
    static sim::Pc* machine = new sim::Pc();  // lives as long as the fuzzer runs
    return *machine;
}

inline std::string bytes_of(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Runs `body` as a DOS program; a program that does not end is a fault.
template <class F>
void in_dos(F body) {
    pc().add_program("FUZZ", [&] {
        body();
        return 0;
    });
    if (pc().run("FUZZ") != 0) std::abort();
}

// A broken promise of the routine under test.
inline void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace fuzz
