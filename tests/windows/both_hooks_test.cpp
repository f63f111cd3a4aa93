// QM_DLL and MSGH_DLL hooked at the same time: installed in either order and
// removed in either order, each keeps working while the other is there and
// after it has gone.
#include "tests/windows/win_apps.h"

namespace winapps {
namespace {

constexpr UINT HEARD = WM_USER + 30;

class BothHooks : public WinApps {
protected:
    void SetUp() override {
        start_probe("QM_DLL", 1);
        in_probe([this] {
            HINSTANCE lib = LoadLibrary(GuestString("MSGH_DLL"));
            ASSERT_GT(lib, 31);
            for (UINT ordinal = 1; ordinal <= 5; ++ordinal) msgh[ordinal] = GetProcAddress(lib, ordinal);
        });
        run([this] { destroyed = RegisterWindowMessage(GuestString("OTHERWINDOWDESTROYED")); });
    }
    void msgh_call(UINT ordinal, std::initializer_list<PascalArg> args) {
        in_probe([&] { call_pascal(msgh.at(ordinal), args); });
    }
    void install(char which) {
        if (which == 'K')
            call(windows::ORD_INSTKEYHOOK,
                 {word_arg(probe().main), word_arg(MSG_KEY), word_arg(MSG_DISABLED), word_arg(MSG_NOTIFY)});
        else
            msgh_call(windows::ORD_INSTNIHOOK, {word_arg(probe().main), word_arg(HEARD)});
    }
    void remove(char which) {
        if (which == 'K') call(windows::ORD_UNINSTKEYHOOK, {word_arg(0)});
        else msgh_call(windows::ORD_UNINSTNIHOOK, {word_arg(probe().main)});
    }
    // Which libraries act on a key and an announcement: "K" key reported, "N" announced.
    std::string working() {
        probe_log().received.clear();
        post(probe().main, WM_KEYDOWN, 'A' + UINT(keys), LPARAM(1 | (0x1E + keys) << 16));
        ++keys;
        post(probe().main, destroyed);
        std::string out;
        if (!received(MSG_KEY).empty()) out += 'K';
        if (!received(HEARD).empty()) out += 'N';
        return out;
    }

    std::map<UINT, FARPROC> msgh;
    UINT destroyed = 0;
    int keys = 0;
};

struct OrderCase {
    char first, second, removed_first;
};

TEST_F(BothHooks, EitherRemovedFirstLeavesTheOtherSeeingEveryMessage) {
    const OrderCase cases[] = {{'K', 'N', 'K'}, {'K', 'N', 'N'}, {'N', 'K', 'K'}, {'N', 'K', 'N'}};
    for (const OrderCase& c : cases) {
        SCOPED_TRACE((std::string{c.first, c.second, c.removed_first}));
        install(c.first);
        install(c.second);
        EXPECT_EQ(session().hooks().size(), 2u);
        EXPECT_EQ(working(), "KN");
        remove(c.removed_first);
        EXPECT_EQ(working(), c.removed_first == 'K' ? "N" : "K");
        remove(c.removed_first == 'K' ? 'N' : 'K');
        EXPECT_EQ(working(), "");
        EXPECT_TRUE(session().hooks().empty());
    }
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
}

TEST_F(BothHooks, TheKeyboardHookRemovingItselfInItsTailLeavesTheOtherInTheChain) {
    install('N');
    install('K');  // the newest: called first
    call(windows::ORD_UNINSTKEYHOOK, {word_arg(1)});
    EXPECT_EQ(working(), "KN") << "the key that ends the countdown is still reported";
    EXPECT_EQ(session().hooks().size(), 1u);
    EXPECT_EQ(working(), "N");
}

}  // namespace
}  // namespace winapps
