// GetDatInfo on any file: 0, 990 or a negative error, eight words filled.
#include "fuzz_common.h"
#include "up/eidaread.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::pc().put_file("C:\\USER.EDA", fuzz::bytes_of(data, size));
    fuzz::in_dos([] {
        uint16_t info[8];
        int r = up::GetDatInfo("C:\\USER.EDA", info);
        fuzz::check(r == 0 || r == 990 || r < 0);
    });
    return 0;
}
