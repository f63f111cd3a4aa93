// Window-manager behaviours small slips went through unseen: which window
// the activation goes to when the active one goes, the handles WM_KILLFOCUS
// and WM_SETFOCUS carry, a class registered twice, a window refused by its
// WM_CREATE, a child window without a parent.
#include "tests/win16/probe.h"

namespace {

using namespace win16;
using win16::testing::probe_log;

class WindowSlips : public win16::testing::ProbeSession {
protected:
    // OTHER and THIRD are only installed here; the test that needs them starts them with WinExec.
    // The probe is the one program running when a test begins.
    void SetUp() override {
        ProbeSession::SetUp();
        add_program("OTHER", win16::testing::probe_program("OTHER", "Other"));
        add_program("THIRD", win16::testing::probe_program("THIRD", "Third"));
        start("WIN PROBE");
        a = session().find_window("PROBE", "Probe");
        ASSERT_NE(a, 0);
    }
    // Received by `h`, in order, of one message number: the wParam values.
    std::vector<WPARAM> wparams(HWND h, UINT msg) {
        // The log is not emptied by reading, so the result covers everything since the last clear,
        // not just the latest step.
        std::vector<WPARAM> out;
        for (const auto& r : probe_log().received)
            if (r.hwnd == h && r.message == msg) out.push_back(r.wParam);
        return out;
    }
    HWND a = 0;
};

// Three windows, the newest active and a disabled one between: when the
// active one is hidden or destroyed, the activation skips the disabled one.
TEST_F(WindowSlips, TheActivationGoesToTheNextEnabledWindowWhenTheActiveOneGoes) {
    enum How { HIDE, DESTROY };
    for (How how : {HIDE, DESTROY}) {
        SCOPED_TRACE(how == HIDE ? "ShowWindow(SW_HIDE)" : "DestroyWindow");
        run([] {
            // Each program's window becomes active as it starts, so the order from the front is
            // THIRD, OTHER, probe. OTHER is thus the nearest candidate when THIRD goes, and the
            // one that must be passed over.
            WinExec(GuestString("OTHER"), SW_SHOWNORMAL);
            WinExec(GuestString("THIRD"), SW_SHOWNORMAL);
        });
        HWND b = session().find_window("OTHER", "Other"), c = session().find_window("THIRD", "Third");
        ASSERT_NE(b, 0);
        ASSERT_NE(c, 0);
        run([&] { EnableWindow(b, FALSE); });
        // Disabling a window that is not active must leave the activation alone; otherwise the
        // step below would not start from THIRD being active.
        ASSERT_EQ(session().active(), c);
        run([&] {
            if (how == HIDE) ShowWindow(c, SW_HIDE);
            else DestroyWindow(c);
        });
        EXPECT_EQ(session().active(), a);
        // The window that gets the activation must also come to the front, ahead of the disabled
        // one that stood before it.
        EXPECT_EQ(session().z_order().front(), a);
        // Closes both windows so that the second round starts from the probe alone and its lookups
        // by class and title find the newly started programs. The probe stays open through both
        // rounds.
        run([&] {
            DestroyWindow(b);
            DestroyWindow(c);
        });
    }
}

TEST_F(WindowSlips, KillFocusNamesTheWindowGettingTheFocusAndSetFocusTheOneLosingIt) {
    HWND child = 0;
    run([&] {
        child = CreateWindow(GuestString("PROBE"), GuestString("field"), WS_CHILD | WS_VISIBLE, 1, 1, 10, 1, a, 0, 0,
                             NULL_FAR);
    });
    ASSERT_NE(child, 0);
    ASSERT_EQ(session().focus(), a);
    // Drops the focus messages from the start of the session, so that the lists below hold only
    // what the SetFocus calls cause.
    probe_log().received.clear();
    run([&] { SetFocus(child); });
    EXPECT_EQ(wparams(a, WM_KILLFOCUS), (std::vector<WPARAM>{child}));
    EXPECT_EQ(wparams(child, WM_SETFOCUS), (std::vector<WPARAM>{a}));
    run([&] { SetFocus(a); });
    EXPECT_EQ(wparams(child, WM_KILLFOCUS), (std::vector<WPARAM>{a}));
    EXPECT_EQ(wparams(a, WM_SETFOCUS), (std::vector<WPARAM>{child}));
    run([&] { SetFocus(0); });
    // Two entries because the log was not cleared in between: `child` from the first SetFocus and
    // 0 from this one, where no window gets the focus.
    EXPECT_EQ(wparams(a, WM_KILLFOCUS), (std::vector<WPARAM>{child, 0}));
}

TEST_F(WindowSlips, AClassNameRegisteredAlreadyIsRefused) {
    std::vector<ATOM> atoms;
    run([&] {
        for (const char* name : {"TWICE", "twice", "PROBE"}) {
            // RegisterClass takes a far pointer, so the name and the structure must both lie in
            // guest memory. The structure is filled on the host and copied over, and `cls` has to
            // live until the call is done because the structure points to it.
            GuestString cls(name);
            GuestLocal wc(sizeof(WNDCLASS));
            WNDCLASS w{};
            w.lpszClassName = cls.ptr();
            pc::far_write(wc.ptr(), &w, sizeof w);
            atoms.push_back(RegisterClass(wc.ptr()));
        }
    });
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_NE(atoms[0], 0);
    EXPECT_EQ(atoms[1], 0) << "class names are compared without case";
    EXPECT_EQ(atoms[2], 0) << "the probe registered PROBE";
}

// The -1 in `result` refuses the window, and CreateWindow must then return 0. Nothing may stay
// behind: the window count is as before and the title cannot be found.
TEST_F(WindowSlips, AWindowWhoseCreateAnswersMinusOneIsNotMade) {
    size_t windows = session().windows().size();
    probe_log().answer = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_CREATE) return false;
        result = -1;
        return true;
    };
    // Starts at 1 so that the 0 checked below can only come from CreateWindow, not from a request
    // that never ran.
    HWND made = 1;
    run([&] { made = CreateWindow(GuestString("PROBE"), GuestString("refused"), WS_VISIBLE, 0, 0, 5, 3, 0, 0, 0, NULL_FAR); });
    probe_log().answer = nullptr;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(session().windows().size(), windows);
    EXPECT_EQ(session().find_window("PROBE", "refused"), 0);
}

TEST_F(WindowSlips, AChildWindowNeedsAParentThatExists) {
    size_t windows = session().windows().size();
    // One parent is missing and the other is a handle no window has; both must be refused in the
    // same way, without leaving a window in the list.
    for (HWND parent : {HWND(0), HWND(0x7777)}) {
        HWND made = 1;
        run([&] {
            made = CreateWindow(GuestString("PROBE"), GuestString("orphan"), WS_CHILD | WS_VISIBLE, 0, 0, 5, 1, parent, 0,
                                0, NULL_FAR);
        });
        EXPECT_EQ(made, 0) << "parent " << parent;
    }
    EXPECT_EQ(session().windows().size(), windows);
}

}  // namespace
