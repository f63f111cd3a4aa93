// The user routines on any user file: their documented results, list lines
// within their buffer, and a deletion that keeps every other record.
#include <cstring>

#include "fuzz_common.h"
#include "up/deluser.h"
#include "up/geteinda.h"
#include "up/listuser.h"
#include "up/pr_user.h"
#include "up/userdat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int index = data[0] % 8;
    std::string file = fuzz::bytes_of(data + 1, size - 1);
    sim::Pc& pc = fuzz::pc();
    pc.put_file("C:\\@QM$USER.DAT", file);
    int deleted = 0;
    fuzz::in_dos([&] {
        int16_t rec = 0, erg = 0;
        char line[103], settings[80];
        fuzz::check(up::Pr_User("C:\\@QM$USER.DAT", 4, 3, "anna", "pwd", rec, erg) == 0);
        fuzz::check(erg == up::FEHLT || erg == up::NOK || erg == up::OK);
        int e = up::GetEinDa("C:\\@QM$USER.DAT", 4, "anna", settings);
        fuzz::check(e == 0 || e == 1070 || e == 1080);
        fuzz::check(e != 0 || strlen(settings) < 80);
        for (int i = 0; i < 10; ++i) {
            int l = up::ListUser("C:\\@QM$USER.DAT", i, line);
            fuzz::check((l == 0 || l == 700) && strlen(line) < sizeof line);
        }
        deleted = up::DelUser("C:\\@QM$USER.DAT", index);
    });
    auto after = pc.file("C:\\@QM$USER.DAT");
    if (deleted != 0) {
        fuzz::check(after == file);
    } else {
        size_t records = file.size() / 128;
        std::string expected = file;
        if (size_t(index) < records) expected.erase(size_t(index) * 128, 128);
        fuzz::check(after == expected);
    }
    return 0;
}
