// qmdosbox's make and break lines: the X keys it holds down or lets go for
// raw scan codes, where an E0 prefix belongs to the one code after it.
#include <gtest/gtest.h>

#include "app/lib/dosbox_script.h"

namespace {

TEST(DosboxScanCodes, AnE0PrefixBelongsToTheNextCodeOnly) {
    using Keys = std::vector<std::string>;
    struct Case {
        const char* line;
        Keys keys;
    } cases[] = {
        {"1E", {"a"}},
        {"E0 48 1E", {"Up", "a"}},
        {"9E", {"a"}},  // a break code names the same key
        {"1D E0 1D 38 E0 38", {"Control_L", "Control_R", "Alt_L", "Alt_R"}},
        {"48", {"KP_Up"}},
    };
    for (const Case& c : cases) {
        Keys keys;
        EXPECT_EQ(app::scan_code_keys(c.line, keys), "") << c.line;
        EXPECT_EQ(keys, c.keys) << c.line;
    }
    Keys keys;
    EXPECT_EQ(app::scan_code_keys("E0 1E", keys), "no X key for scan code 1E");
}

}  // namespace
