// The activation merge on any pair of files: the result is one of its codes,
// a failed merge leaves the active-settings file as it was, and no temporary
// file stays behind.
#include <filesystem>

#include "fuzz_common.h"
#include "up/aktueins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t split = 1 + (size_t(data[0]) * 8) % size;  // where the active file ends
    std::string active = fuzz::bytes_of(data + 1, split - 1), fresh = fuzz::bytes_of(data + split, size - split);
    sim::Pc& pc = fuzz::pc();
    pc.put_file("C:\\FUZZ\\@QM$ADAT.DAT", active);
    pc.put_file("C:\\FUZZ\\NEW.EDA", fresh);
    int r = 0;
    fuzz::in_dos([&] { r = up::AktuEins("C:\\FUZZ\\@QM$ADAT.DAT", "C:\\FUZZ\\NEW.EDA"); });
    fuzz::check(r == 0 || r == 490 || (r >= 400 && r < 490));
    if (r != 0 && r != 490) fuzz::check(pc.file("C:\\FUZZ\\@QM$ADAT.DAT") == active);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(pc.drive() / "FUZZ")) files += e.is_regular_file();
    fuzz::check(files == 2);
    return 0;
}
