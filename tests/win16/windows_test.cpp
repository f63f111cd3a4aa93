// The window manager: activation and focus by ShowWindow, iconic windows,
// child focus, enable state, FindWindow and registered messages.
#include "tests/win16/probe.h"

namespace {

using namespace win16;
using win16::testing::probe_log;

class Windows : public win16::testing::ProbeSession {
protected:
    void SetUp() override {
        ProbeSession::SetUp();
        add_program("QUIET", win16::testing::probe_program("QUIET", "Quiet", SW_SHOWNOACTIVATE));
        start("WIN PROBE");
        a = session().find_window("PROBE", "Probe");
    }
    HWND a = 0;
};

TEST_F(Windows, ShowNormalActivatesAndFocusesShowNoActivateDoesNot) {
    EXPECT_EQ(session().active(), a);
    EXPECT_EQ(session().focus(), a);
    run([] { WinExec(GuestString("QUIET"), SW_SHOWNORMAL); });
    HWND q = session().find_window("QUIET", "Quiet");
    ASSERT_NE(q, 0);
    EXPECT_TRUE(session().window(q)->visible);
    EXPECT_EQ(session().active(), a);
    EXPECT_EQ(session().focus(), a);
    auto got = win16::testing::messages_to(a);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_SETFOCUS), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), WM_ACTIVATE), got.end());
}

TEST_F(Windows, AnIconicActiveWindowHasNoFocus) {
    run([this] { ShowWindow(a, SW_MINIMIZE); });
    EXPECT_EQ(session().active(), a);
    EXPECT_EQ(session().focus(), 0);
    EXPECT_TRUE(session().window(a)->iconic);
    run([this] { ShowWindow(a, SW_RESTORE); });
    EXPECT_EQ(session().focus(), a);
}

TEST_F(Windows, DisablingTheFocusWindowRemovesTheFocusAndIsWindowEnabledFollows) {
    BOOL before = FALSE, after = TRUE, invalid = TRUE, previous = -1;
    run([&] {
        before = IsWindowEnabled(a);
        previous = EnableWindow(a, FALSE);
        after = IsWindowEnabled(a);
        invalid = IsWindowEnabled(0x7777);
    });
    EXPECT_EQ(before, TRUE);
    EXPECT_EQ(previous, FALSE);
    EXPECT_EQ(after, FALSE);
    EXPECT_EQ(invalid, FALSE);
    EXPECT_EQ(session().focus(), 0);
    EXPECT_EQ(session().active(), a);
    auto got = win16::testing::messages_to(a);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_ENABLE), got.end());
}

TEST_F(Windows, AChildHoldsTheFocusInsideItsActiveParentAndGetsItBackOnActivation) {
    HWND child = 0;
    run([&] {
        GuestString cls("PROBE");
        child = CreateWindow(cls, GuestString("field"), WS_CHILD | WS_VISIBLE, 1, 1, 10, 1, a, 0, 0, NULL_FAR);
        SetFocus(child);
    });
    ASSERT_NE(child, 0);
    EXPECT_EQ(session().focus(), child);
    EXPECT_EQ(session().active(), a);
    run([] { WinExec(GuestString("QUIET"), SW_SHOWNORMAL); });
    HWND q = session().find_window("QUIET", "Quiet");
    run([&] { SetActiveWindow(q); });
    EXPECT_EQ(session().focus(), q);
    run([&] { SetActiveWindow(a); });
    EXPECT_EQ(session().focus(), child);
    EXPECT_EQ(session().z_order().front(), a);
}

// A child that goes with the focus inside it (destroyed or hidden, holding
// the focus itself or through a child of its own) gives the focus to its
// parent, where typed keys then arrive as WM_KEYDOWN.
TEST_F(Windows, TheFocusGoesToTheParentOfAChildThatIsDestroyedOrHidden) {
    probe_log().answer = [this](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) { return msg == WM_DESTROY && h != a; };
    struct Case {
        const char* what;
        bool destroy;
        bool focus_below;
    } cases[] = {{"destroyed", true, false},
                 {"hidden", false, false},
                 {"destroyed around the focus", true, true},
                 {"hidden around the focus", false, true}};
    for (const Case& c : cases) {
        HWND child = 0, inner = 0;
        run([&] {
            GuestString cls("PROBE");
            child = CreateWindow(cls, GuestString("field"), WS_CHILD | WS_VISIBLE, 1, 1, 10, 2, a, 0, 0, NULL_FAR);
            inner = CreateWindow(cls, GuestString("inner"), WS_CHILD | WS_VISIBLE, 0, 0, 5, 1, child, 0, 0, NULL_FAR);
            SetFocus(c.focus_below ? inner : child);
        });
        ASSERT_EQ(session().focus(), c.focus_below ? inner : child) << c.what;
        run([&] { c.destroy ? DestroyWindow(child) : ShowWindow(child, SW_HIDE); });
        EXPECT_EQ(session().focus(), a) << c.what;
        EXPECT_EQ(session().active(), a) << c.what;
        probe_log().retrieved.clear();
        type_scan_codes({0x2D, 0xAD});
        ASSERT_FALSE(probe_log().retrieved.empty()) << c.what;
        EXPECT_EQ(probe_log().retrieved[0].message, WM_KEYDOWN) << c.what;
        EXPECT_EQ(probe_log().retrieved[0].hwnd, a) << c.what;
    }
}

TEST_F(Windows, GetWindowWalksTopLevelWindowsInZOrderAndAWindowsChildren) {
    HWND child1 = 0, child2 = 0;
    run([&] {
        GuestString cls("PROBE");
        child1 = CreateWindow(cls, GuestString("one"), WS_CHILD | WS_VISIBLE, 1, 1, 10, 1, a, 0, 0, NULL_FAR);
        child2 = CreateWindow(cls, GuestString("two"), WS_CHILD | WS_VISIBLE, 1, 2, 10, 1, a, 0, 0, NULL_FAR);
    });
    run([] { WinExec(GuestString("QUIET"), SW_SHOWNORMAL); });
    HWND q = session().find_window("QUIET", "Quiet");
    run([&] { SetActiveWindow(q); });
    std::vector<HWND> z = session().z_order();
    ASSERT_EQ(z.front(), q);
    struct Case {
        HWND from;
        UINT cmd;
        HWND want;
    } cases[] = {{a, GW_HWNDFIRST, z.front()}, {a, GW_HWNDLAST, z.back()}, {z.front(), GW_HWNDNEXT, z[1]},
                 {z.back(), GW_HWNDNEXT, 0},   {z[1], GW_HWNDPREV, z.front()}, {z.front(), GW_HWNDPREV, 0},
                 {a, GW_CHILD, child1},        {child1, GW_HWNDNEXT, child2}, {child2, GW_HWNDFIRST, child1},
                 {q, GW_CHILD, 0},             {0x7777, GW_HWNDFIRST, 0}};
    for (const Case& c : cases) {
        HWND got = 1;
        run([&] { got = GetWindow(c.from, c.cmd); });
        EXPECT_EQ(got, c.want) << c.from << " " << c.cmd;
    }
}

TEST_F(Windows, FindWindowComparesWithoutCaseAndNullMatchesAny) {
    struct Case {
        const char* cls;
        const char* title;
        bool found;
    } cases[] = {{"probe", "PROBE", true}, {nullptr, "Probe", true}, {"PROBE", nullptr, true},
                 {nullptr, nullptr, true}, {"PROBE", "Other", false}, {"BP_WIN", nullptr, false}};
    for (const Case& c : cases) {
        HWND got = 0;
        run([&] {
            GuestString cls(c.cls ? c.cls : ""), title(c.title ? c.title : "");
            got = FindWindow(c.cls ? cls.ptr() : NULL_FAR, c.title ? title.ptr() : NULL_FAR);
        });
        EXPECT_EQ(got, c.found ? a : 0) << (c.cls ? c.cls : "NULL") << "/" << (c.title ? c.title : "NULL");
    }
}

TEST_F(Windows, RegisteredMessagesAreStableCaseInsensitiveAndCanBeMadeToFail) {
    UINT first = 0, again = 0, other = 0, failed = 1;
    run([&] {
        first = RegisterWindowMessage(GuestString("OTHERWINDOWDESTROYED"));
        again = RegisterWindowMessage(GuestString("otherWindowDestroyed"));
        other = RegisterWindowMessage(GuestString("SOMETHINGELSE"));
    });
    session().faults().fail_register_window_message = true;
    run([&] { failed = RegisterWindowMessage(GuestString("THIRD")); });
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
    EXPECT_GE(other, 0xC000u);
    EXPECT_EQ(failed, 0u);
}

TEST_F(Windows, DestroyingTheActiveWindowActivatesTheNextAndAltF4Closes) {
    run([] { WinExec(GuestString("QUIET"), SW_SHOWNORMAL); });
    HWND q = session().find_window("QUIET", "Quiet");
    run([&] { PostMessage(a, WM_SYSKEYDOWN, VK_F4, LPARAM(KF_ALTDOWN | 0x003E0001)); });
    EXPECT_FALSE(session().window(a).has_value());
    EXPECT_EQ(session().active(), q);
    EXPECT_EQ(session().exit_code("PROBE"), 0);
}

TEST_F(Windows, PlacementAndTheCaretAreInCellsAndTheCaretGoesWithItsWindow) {
    RECT rect{};
    run([&] {
        MoveWindow(a, 3, 4, 30, 6, TRUE);
        GuestLocal r(sizeof(RECT));
        GetWindowRect(a, r.ptr());
        pc::far_read(r.ptr(), &rect, sizeof rect);
        CreateCaret(a, 0, 1, 1);
        SetCaretPos(5, 2);
        ShowCaret(a);
    });
    EXPECT_EQ(rect.left, 3);
    EXPECT_EQ(rect.bottom, 10);
    CaretInfo c = session().caret();
    EXPECT_EQ(c.hwnd, a);
    EXPECT_EQ(c.x, 5);
    EXPECT_TRUE(c.visible);
    run([&] { DestroyWindow(a); });
    EXPECT_EQ(session().caret().hwnd, 0);
}

TEST_F(Windows, CallsWithAnInvalidHandleFailQuietly) {
    const HWND bad = 0x7777;
    run([&] {
        GuestLocal buf(32);
        write_far_string(buf.ptr(), "x");
        EXPECT_EQ(DestroyWindow(bad), FALSE);
        EXPECT_EQ(ShowWindow(bad, SW_SHOWNORMAL), FALSE);
        EXPECT_EQ(SetFocus(bad), 0);
        EXPECT_EQ(SetActiveWindow(bad), 0);
        EXPECT_EQ(EnableWindow(bad, FALSE), FALSE);
        SetWindowText(bad, buf.ptr());
        EXPECT_EQ(GetWindowText(bad, buf.ptr(), 32), 0);
        EXPECT_EQ(BeginPaint(bad, buf.ptr()), 0);
        EXPECT_EQ(TextOut(bad, 0, 0, buf.ptr(), 1), FALSE);
        EXPECT_EQ(SetTimer(bad, 1, 100, NULL_FAR), 0u);
        EXPECT_EQ(MoveWindow(bad, 0, 0, 1, 1, TRUE), FALSE);
        EXPECT_EQ(GetParent(bad), 0);
        EXPECT_EQ(GetWindowTask(bad), 0);
        FreeLibrary(bad);
        EXPECT_TRUE(pc::is_null(GetProcAddress(bad, 1)));
        EXPECT_EQ(UnhookWindowsHook(WH_GETMESSAGE, pc::FarPtr{1, 2}), FALSE);
        EXPECT_EQ(SetWindowsHook(WH_GETMESSAGE + 1, pc::FarPtr{1, 2}), 0u);
    });
    EXPECT_EQ(session().focus(), a);
    EXPECT_EQ(m().stray_calls, 0);
}

}  // namespace
