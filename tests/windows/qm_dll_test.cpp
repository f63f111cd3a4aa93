// QM_DLL through a probe main program that loads it and calls its exports by
// ordinal: key reports and their repeat suppression, focus repair and its
// notice, the no-focus branch, key state upkeep, the paint question and the
// disabled notice, removal at once and deferred, a second installation, a
// failed SetWindowsHook.
#include "tests/windows/win_apps.h"
#include "windows/images.h"

namespace winapps {
namespace {

using windows::ORD_INSTKEYHOOK;
using windows::ORD_KEYHK;
using windows::ORD_QM_LIBMAIN;
using windows::ORD_QM_WEP;
using windows::ORD_UNINSTKEYHOOK;

constexpr UINT VK_A = 'A', VK_B = 'B';

LPARAM key_data(uint8_t scan, bool up = false, bool repeat = false) {
    DWORD v = 1 | DWORD(scan) << 16;
    if (up || repeat) v |= KF_PREVDOWN;
    if (up) v |= KF_UP;
    return LPARAM(v);
}

class QmDll : public WinApps {
protected:
    void SetUp() override { start_probe("QM_DLL", 2); }

    HWND main() const { return probe().main; }
    HWND child(int i = 0) const { return probe().children.at(size_t(i)); }

    void install(HWND target = 0, UINT key = MSG_KEY) {
        call(ORD_INSTKEYHOOK, {word_arg(target ? target : main()), word_arg(key), word_arg(MSG_DISABLED),
                               word_arg(MSG_NOTIFY)});
    }
    void uninstall(INT n) { call(ORD_UNINSTKEYHOOK, {word_arg(uint16_t(n))}); }
    bool installed() { return !session().hooks().empty(); }

    void focus(HWND h) {
        run([h] { SetFocus(h); });
    }
    void key_down(HWND to, UINT vk, uint8_t scan = 0x1E, bool repeat = false) {
        post(to, WM_KEYDOWN, vk, key_data(scan, false, repeat));
    }
    void key_up(HWND to, UINT vk, uint8_t scan = 0x1E) { post(to, WM_KEYUP, vk, key_data(scan, true)); }
    void paint() {
        run([this] { InvalidateRect(main(), NULL_FAR, TRUE); });
    }

    std::vector<WPARAM> reported(UINT key = MSG_KEY) const {
        std::vector<WPARAM> out;
        for (const Received& r : received(key)) out.push_back(r.wParam);
        return out;
    }
    // wParam of each notice with code `code`.
    std::vector<WPARAM> notices(LPARAM code) const {
        std::vector<WPARAM> out;
        for (const Received& r : received(MSG_NOTIFY))
            if (r.lParam == code) out.push_back(r.wParam);
        return out;
    }
    size_t disabled_notices() const { return received(MSG_DISABLED).size(); }
    uint8_t key_state(UINT vk) { return session().key_state()[vk]; }
};

using Handles = std::vector<WPARAM>;

TEST_F(QmDll, ModuleNameDescriptionAndExportsByNameAndOrdinal) {
    const ModuleImage* image = find_module_image("QM_DLL");
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->description, "DLL für Tastatur-Hook in QM_WIN");
    const char* names[] = {"LIBMAIN", "KEYHK", "INSTKEYHOOK", "UNINSTKEYHOOK", "WEP"};
    for (UINT ordinal = 1; ordinal <= 5; ++ordinal) {
        FARPROC by_name{};
        run([&] { by_name = GetProcAddress(probe().library, GuestString(names[ordinal - 1])); });
        EXPECT_FALSE(pc::is_null(by_name)) << names[ordinal - 1];
        EXPECT_TRUE(by_name == probe().procs[ordinal]) << names[ordinal - 1];
    }
}

TEST_F(QmDll, LibMainUnlocksTheDataSegmentOnlyWithAHeapAndBothEntriesAnswerOne) {
    auto unlocks = [this] {
        for (const ModuleInfo& m : session().modules())
            if (m.name == "QM_DLL") return m.unlock_calls;
        return -1;
    };
    EXPECT_EQ(unlocks(), 0) << "loaded with no heap";
    pc::FarPtr no_line = NULL_FAR;
    EXPECT_EQ(call(ORD_QM_LIBMAIN, {word_arg(1), word_arg(2), word_arg(0), far_arg(no_line)}) & 0xFFFF, 1u);
    EXPECT_EQ(unlocks(), 0);
    EXPECT_EQ(call(ORD_QM_LIBMAIN, {word_arg(1), word_arg(2), word_arg(512), far_arg(no_line)}) & 0xFFFF, 1u);
    EXPECT_EQ(unlocks(), 1);
    EXPECT_EQ(call(ORD_QM_WEP, {word_arg(0)}) & 0xFFFF, 1u);
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
}

TEST_F(QmDll, ANewKeyDownIsReportedWithItsMessageTimeAndARepeatedOneIsNot) {
    install();
    key_down(main(), VK_A);
    ASSERT_EQ(received(MSG_KEY).size(), 1u);
    EXPECT_EQ(received(MSG_KEY)[0].wParam, VK_A);
    ASSERT_FALSE(retrieved_keys().empty());
    DWORD time = retrieved_keys()[0].time;
    EXPECT_EQ(DWORD(received(MSG_KEY)[0].lParam), time);
    key_down(main(), VK_A);
    EXPECT_EQ(reported(), Handles{VK_A}) << "same key, same lParam";
    key_down(main(), VK_A, 0x1E, true);
    EXPECT_EQ(reported(), (Handles{VK_A, VK_A})) << "the first auto-repeat has another lParam";
    key_down(main(), VK_A, 0x1E, true);
    EXPECT_EQ(reported().size(), 2u);
    key_up(main(), VK_A);
    key_down(main(), VK_A);
    EXPECT_EQ(reported(), (Handles{VK_A, VK_A, VK_A})) << "a key-up clears the memory";
    EXPECT_EQ(retrieved_keys().size(), 6u) << "every key message reaches the task";
}

TEST_F(QmDll, AKeyHeldAtTheKeyboardIsReportedAtItsPressAndItsFirstRepeatOnly) {
    install();
    focus(child(0));
    constexpr uint8_t X = 0x2D, SHIFT = 0x2A;
    type_scan_codes({SHIFT, X, X, X, X | 0x80, SHIFT | 0x80});
    EXPECT_EQ(reported(), (Handles{VK_SHIFT, 'X', 'X'}));
    auto keys = retrieved_keys();
    ASSERT_EQ(keys.size(), 6u);
    for (const MSG& k : keys) EXPECT_EQ(k.hwnd, child(0)) << "typed keys go to the focus already";
    EXPECT_TRUE(notices(windows::NOTIFY_FOCUS).empty());
    EXPECT_EQ(key_state('X') & 0x80, 0);
    type_scan_codes({X, X | 0x80});
    EXPECT_EQ(reported().size(), 4u) << "pressed again after the release";
}

TEST_F(QmDll, ALetterTypedTwiceWithItsReleaseBetweenIsReportedTwice) {
    install();
    focus(child(0));
    constexpr uint8_t H = 0x23, E = 0x12, L = 0x26, O = 0x18;
    type_scan_codes({H, H | 0x80, E, E | 0x80, L, L | 0x80, L, L | 0x80, O, O | 0x80});
    EXPECT_EQ(reported(), (Handles{'H', 'E', 'L', 'L', 'O'}));
}

TEST_F(QmDll, AKeyDownPeekedAndThenTakenIsReportedOnce) {
    install();
    HWND peeker = start_peeker();
    post(peeker, WM_KEYDOWN, VK_B, key_data(0x30));
    EXPECT_EQ(retrieved_keys().size(), 2u) << "seen by the peek and by GetMessage";
    EXPECT_EQ(reported(), Handles{VK_B});
}

TEST_F(QmDll, AKeyMessageForAnotherWindowGoesToTheFocusWindowWithANotice) {
    install();
    focus(child(0));
    key_down(main(), VK_A);
    key_up(main(), VK_A);
    auto keys = retrieved_keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].hwnd, child(0));
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(keys[1].hwnd, child(0));
    EXPECT_EQ(keys[1].message, WM_KEYUP);
    EXPECT_EQ(notices(windows::NOTIFY_FOCUS), (Handles{child(0), child(0)}));
    EXPECT_EQ(reported(), Handles{VK_A});
}

TEST_F(QmDll, AKeyMessageAlreadyAtTheFocusWindowCausesNoNotice) {
    install();
    focus(child(1));
    key_down(child(1), VK_A);
    key_up(child(1), VK_A);
    EXPECT_EQ(retrieved_keys().at(0).hwnd, child(1));
    EXPECT_TRUE(notices(windows::NOTIFY_FOCUS).empty());
    EXPECT_EQ(reported(), Handles{VK_A});
}

TEST_F(QmDll, ShiftCtrlAndAltDownsAreReportedInPlaceButTheirUpsAreMoved) {
    install();
    focus(child(0));
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        probe_log().retrieved.clear();
        probe_log().received.clear();
        key_down(main(), vk, 0x2A);
        EXPECT_EQ(retrieved_keys().at(0).hwnd, main()) << vk;
        EXPECT_EQ(reported(), Handles{vk});
        EXPECT_EQ(key_state(vk) & 0x80, 0x80) << vk;
        EXPECT_TRUE(notices(windows::NOTIFY_FOCUS).empty()) << vk;
        key_up(main(), vk, 0x2A);
        EXPECT_EQ(retrieved_keys().at(1).hwnd, child(0)) << vk;
        EXPECT_EQ(notices(windows::NOTIFY_FOCUS), Handles{child(0)}) << vk;
        EXPECT_EQ(key_state(vk) & 0x80, 0) << vk;
    }
}

TEST_F(QmDll, WithNoFocusKeysGoToTheActiveWindowAsSystemKeysWithoutNotice) {
    install();
    focus(0);
    ASSERT_EQ(session().focus(), 0);
    ASSERT_EQ(session().active(), main());
    key_down(child(0), VK_A);
    key_up(child(0), VK_A);
    auto keys = retrieved_keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].hwnd, main());
    EXPECT_EQ(keys[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(keys[1].hwnd, main());
    EXPECT_EQ(keys[1].message, WM_SYSKEYUP);
    EXPECT_TRUE(notices(windows::NOTIFY_FOCUS).empty());
    EXPECT_EQ(reported(), Handles{VK_A});
}

TEST_F(QmDll, TheDownBitFollowsTheKeysLetThroughAndTheToggleBitStays) {
    install();
    run([] {
        GuestLocal state(256);
        GetKeyboardState(state.ptr());
        pc::pokeb(state.ptr().seg, uint16_t(state.ptr().off + VK_CAPITAL), 0x01);
        SetKeyboardState(state.ptr());
    });
    key_down(main(), VK_CAPITAL, 0x3A);
    EXPECT_EQ(key_state(VK_CAPITAL), 0x81);
    key_down(main(), VK_A);
    EXPECT_EQ(key_state(VK_A), 0x80);
    EXPECT_EQ(key_state(VK_CAPITAL), 0x81) << "another key leaves it alone";
    key_up(main(), VK_CAPITAL, 0x3A);
    EXPECT_EQ(key_state(VK_CAPITAL), 0x01);
    EXPECT_EQ(key_state(VK_A), 0x80);
}

TEST_F(QmDll, ARepeatedKeyDownLeavesTheKeyStateAlone) {
    install();
    key_down(main(), VK_A);
    run([] {
        GuestLocal state(256);
        GetKeyboardState(state.ptr());
        pc::pokeb(state.ptr().seg, uint16_t(state.ptr().off + VK_A), 0);
        SetKeyboardState(state.ptr());
    });
    key_down(main(), VK_A);
    EXPECT_EQ(key_state(VK_A), 0);
}

TEST_F(QmDll, ANegativeHookCodeOnlyChainsOn) {
    install();
    uninstall(1);
    uint32_t result = 1;
    in_probe([&] {
        GuestLocal record(sizeof(MSG));
        write_msg(record.ptr(), MSG{main(), WM_KEYDOWN, VK_A, key_data(0x1E), 0, {0, 0}});
        result = call_hook_proc(probe().procs[ORD_KEYHK], -1, 0, LPARAM(far_to_dword(record.ptr())));
    });
    settle();
    EXPECT_EQ(result, 0u) << "DefHookProc's result: nothing behind it";
    EXPECT_TRUE(reported().empty());
    EXPECT_TRUE(installed()) << "not counted";
    EXPECT_EQ(key_state(VK_A), 0);
}

TEST_F(QmDll, UninstallZeroRemovesTheHookAtOnce) {
    install();
    ASSERT_EQ(session().hooks().size(), 1u);
    EXPECT_EQ(session().hooks()[0].module, "QM_DLL");
    uninstall(0);
    EXPECT_FALSE(installed());
    key_down(main(), VK_A);
    EXPECT_TRUE(reported().empty());
}

struct CountdownCase {
    INT n;
    int keys_handled;  // key messages handled in full before the hook is gone; -1 never
};

TEST_F(QmDll, DeferredRemovalHandlesExactlyNKeyMessagesInFull) {
    const CountdownCase cases[] = {{1, 1}, {2, 2}, {-1, -1}, {-5, -1}};
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.n);
        install();
        focus(child(0));
        probe_log().retrieved.clear();
        probe_log().received.clear();
        uninstall(c.n);
        post(main(), WM_USER + 50);
        paint();
        EXPECT_TRUE(installed()) << "other messages do not count";
        for (int k = 0; k < 3; ++k) {
            key_down(main(), VK_A + UINT(k), uint8_t(0x1E + k));
            bool handled = c.keys_handled < 0 || k < c.keys_handled;
            EXPECT_EQ(retrieved_keys().back().hwnd, handled ? child(0) : main()) << k;
            EXPECT_EQ(reported().size(), size_t(handled ? k + 1 : c.keys_handled)) << k;
            EXPECT_EQ(installed(), c.keys_handled < 0 || k + 1 < c.keys_handled) << k;
        }
        uninstall(0);
    }
}

TEST_F(QmDll, KeyUpsCountTowardsTheRemoval) {
    install();
    key_down(main(), VK_A);
    uninstall(1);
    key_up(main(), VK_A);
    EXPECT_FALSE(installed());
    EXPECT_EQ(key_state(VK_A), 0) << "the last key-up was handled in full";
}

TEST_F(QmDll, ASecondInstallReplacesTheNumbersClearsTheMemoryAndCancelsARemoval) {
    install();
    key_down(main(), VK_A);
    uninstall(1);
    install(main(), WM_USER + 11);
    EXPECT_EQ(session().hooks().size(), 1u) << "one hook";
    key_down(main(), VK_A);
    key_down(main(), VK_B, 0x30);
    EXPECT_TRUE(installed()) << "the removal was cancelled";
    EXPECT_EQ(reported(MSG_KEY), Handles{VK_A});
    EXPECT_EQ(reported(WM_USER + 11), (Handles{VK_A, VK_B})) << "the same key-down is new again";
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
}

TEST_F(QmDll, WithoutATargetWindowKeyMessagesPassUntouchedAndUncounted) {
    call(ORD_INSTKEYHOOK, {word_arg(0), word_arg(MSG_KEY), word_arg(MSG_DISABLED), word_arg(MSG_NOTIFY)});
    focus(child(0));
    uninstall(1);
    key_down(main(), VK_A);
    key_up(main(), VK_A);
    auto keys = retrieved_keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].hwnd, main());
    EXPECT_EQ(keys[1].hwnd, main());
    EXPECT_TRUE(installed());
    EXPECT_TRUE(received(MSG_KEY).empty());
    EXPECT_EQ(key_state(VK_A), 0);
    paint();
    EXPECT_TRUE(received(MSG_NOTIFY).empty()) << "the paint question went to window 0";
}

TEST_F(QmDll, AFailedSetWindowsHookLeavesItUninstalledAndTheNextInstallTriesAgain) {
    session().faults().fail_set_windows_hook = 1;
    install();
    EXPECT_FALSE(installed());
    key_down(main(), VK_A);
    EXPECT_TRUE(reported().empty());
    install();
    EXPECT_TRUE(installed());
    key_up(main(), VK_A);
    key_down(main(), VK_A);
    EXPECT_EQ(reported(), Handles{VK_A});
}

// ---- the paint question and the disabled notice

struct PaintAnswerCase {
    LRESULT answer;
    size_t notices;
};

TEST_F(QmDll, EveryPaintAsksAndOnlyAPositiveAnswerChecksTheLastFocusWindow) {
    const PaintAnswerCase cases[] = {{0, 0}, {LRESULT(0x80000000), 0}, {-1, 0}, {1, 1}, {0x10000, 1}};
    for (const PaintAnswerCase& c : cases) {
        SCOPED_TRACE(c.answer);
        probe_log().received.clear();
        run([this] { EnableWindow(child(0), TRUE); });
        install();
        focus(child(0));
        key_down(main(), VK_A);
        key_up(main(), VK_A);
        run([this] { EnableWindow(child(0), FALSE); });
        probe().paint_answer = c.answer;
        paint();
        EXPECT_EQ(notices(windows::NOTIFY_PAINT), Handles{child(0)});
        EXPECT_EQ(disabled_notices(), c.notices);
        if (c.notices) {
            EXPECT_EQ(received(MSG_DISABLED)[0].wParam, 0xFFFF);
        }
    }
}

TEST_F(QmDll, TheDisabledNoticeGoesOutOnceBetweenTwoReportedKeyDowns) {
    install();
    focus(child(0));
    key_down(main(), VK_A);
    run([this] { EnableWindow(child(0), FALSE); });
    paint();
    paint();
    EXPECT_EQ(notices(windows::NOTIFY_PAINT).size(), 2u);
    EXPECT_EQ(disabled_notices(), 1u);
    key_down(main(), VK_A);  // not reported: the flag stays
    paint();
    EXPECT_EQ(disabled_notices(), 1u);
    run([this] { EnableWindow(child(0), TRUE); });
    focus(child(0));
    key_down(main(), VK_B, 0x30);  // reported: the flag is cleared
    run([this] { EnableWindow(child(0), FALSE); });
    paint();
    EXPECT_EQ(disabled_notices(), 2u);
}

TEST_F(QmDll, AnEnabledFocusWindowCausesNoNotice) {
    install();
    focus(child(0));
    key_down(main(), VK_A);
    paint();
    EXPECT_EQ(notices(windows::NOTIFY_PAINT), Handles{child(0)});
    EXPECT_EQ(disabled_notices(), 0u);
}

TEST_F(QmDll, ADestroyedLastFocusWindowCountsAsDisabled) {
    install();
    focus(child(1));
    key_down(main(), VK_A);
    in_probe([this] { DestroyWindow(child(1)); });
    paint();
    EXPECT_EQ(disabled_notices(), 1u);
}

TEST_F(QmDll, AFailedDisabledPostFallsBackToCodeThreeAndIsTriedAgainAtTheNextPaint) {
    session().faults().queue_capacity = 0;
    win_exec("TARGET");
    HWND target = session().find_window("TARGET", "Target");
    ASSERT_NE(target, 0);
    install(target);
    focus(child(0));
    key_down(main(), VK_A);
    int refused = session().diagnostics().refused_posts;
    EXPECT_GE(refused, 1) << "the key report could not be posted";
    key_down(main(), VK_A);
    EXPECT_EQ(session().diagnostics().refused_posts, refused) << "a failed key report is not tried again";
    run([this] { EnableWindow(child(0), FALSE); });
    paint();
    paint();
    std::vector<WPARAM> fallbacks;
    for (const Received& r : received(MSG_NOTIFY))
        if (r.hwnd == target && r.lParam == windows::NOTIFY_DISABLED_POST_FAILED) fallbacks.push_back(r.wParam);
    EXPECT_EQ(fallbacks, (Handles{0, 0}));
    EXPECT_EQ(disabled_notices(), 0u);
}

}  // namespace
}  // namespace winapps
