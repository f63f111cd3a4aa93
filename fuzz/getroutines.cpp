// The configuration program's readers of settings files on any file: counts
// within the callers' arrays, errors negative.
#include <memory>
#include <vector>

#include "fuzz_common.h"
#include "up/eidaread.h"

namespace {

// Owns every array alloc hands to GetNBeleg, so the pointers in arrays stay valid until the clear
// after the DOS program has ended.
std::vector<std::unique_ptr<uint16_t[]>> g_arrays;

// A request outside 1 to 1024 words aborts the run, so a count from the file must be bounded
// before it gets here.
uint16_t* alloc(int words) {
    if (words < 1 || words > 1024) std::abort();
    g_arrays.push_back(std::make_unique<uint16_t[]>(size_t(words)));
    return g_arrays.back().get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::pc().put_file("C:\\USER.EDA", fuzz::bytes_of(data, size));
    fuzz::in_dos([] {
        uint8_t scans[300];
        uint16_t stats[300], keys[1024];
        int16_t scan, mouse, rest;
        uint16_t stat;
        uint16_t* arrays[140] = {};
        int lens[140];
        fuzz::check(up::GetFilterDa("C:\\USER.EDA", scans, stats, 300) <= 300);
        // The same file is read again with room for just 3 entries, to show that the limit comes
        // from the caller.
        fuzz::check(up::GetFilterDa("C:\\USER.EDA", scans, stats, 3) <= 3);
        fuzz::check(up::GetEiVer("C:\\USER.EDA", keys, 1024, scan, stat, mouse, rest) <= 1024);
        fuzz::check(up::GetEiVer("C:\\USER.EDA", keys, 2, scan, stat, mouse, rest) <= 2);
        int n = up::GetNBeleg("C:\\USER.EDA", scans, stats, arrays, lens, alloc);
        fuzz::check(n <= 140);
        // A negative n is an error code and skips this loop.
        for (int i = 0; i < n; ++i) fuzz::check(lens[i] >= 0 && lens[i] <= 1024);
    });
    g_arrays.clear();
    return 0;
}
