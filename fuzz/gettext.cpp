// GetText and Ausgabe on any text file: lengths within the record, 0 or 600.
#include "fuzz_common.h"
#include "up/ausgabe.h"
#include "up/gettext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::pc().put_file("C:\\@QM$OUT1.DAT", fuzz::bytes_of(data, size));
    fuzz::in_dos([size] {
        for (int n : {0, 1, 5, 100, 240, 728}) {
            up::OutDat t;
            int r = up::GetText("C:\\@QM$OUT1.DAT", n, &t);
            // Record n starts at byte n * 90 and counts as present once its first byte exists: 91
            // bytes hold record 1, 90 bytes do not and give 600. An empty file has not even record
            // 0.
            fuzz::check(r == (size_t(n) * 90 < size ? 0 : 600));
            fuzz::check(r != 0 || (t.iTxtLan >= 0 && t.iTxtLan <= 79));
            int a = up::Ausgabe("C:\\@QM$OUT1.DAT", n);
            fuzz::check(a == (r == 0 ? 0 : 10));
        }
    });
    fuzz::pc().dos().captured_output.clear();
    return 0;
}
