// GetCodeTab on any file: 0 or 93, the name slots terminated.
#include <cstring>

#include "fuzz_common.h"
#include "up/getcodet.h"

// Each input replaces CODE.DAT, and a file shorter than 656 bytes must give 93.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::pc().put_file("C:\\CODE.DAT", fuzz::bytes_of(data, size));
    fuzz::in_dos([size] {
        char name[] = "CODE.DAT", full[80];
        up::CodeTable t;
        int r = up::GetCodeTab(name, t, full);
        fuzz::check(r == (size >= 656 ? 0 : 93));
        // strnlen yields sizeof slot when a slot holds no NUL, so an unterminated name fails even
        // after 93.
        for (const auto& slot : t.TaBez) fuzz::check(strnlen(slot, sizeof slot) < sizeof slot);
    });
    return 0;
}
