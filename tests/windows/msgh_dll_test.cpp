// MSGH_DLL through a probe main program: registrations and the full table,
// the announcement of each retrieval of "OTHERWINDOWDESTROYED", removal of
// entries and of the hook, and the library with its message unregistered.
#include "tests/windows/win_apps.h"
#include "windows/images.h"

namespace winapps {
namespace {

using windows::ORD_INSTNIHOOK;
using windows::ORD_NINSHK;
using windows::ORD_UNINSTNIHOOK;

constexpr UINT FIRST_NOTIFY = WM_USER + 20;

// One announcement as a registered window received it.
struct Heard {
    HWND hwnd;
    UINT message;
    bool operator==(const Heard&) const = default;
};
using Heards = std::vector<Heard>;

class MsghDll : public WinApps {
protected:
    void SetUp() override {
        start_probe("MSGH_DLL", 3);
        run([this] { destroyed = RegisterWindowMessage(GuestString("OTHERWINDOWDESTROYED")); });
    }

    HWND window(int i) const { return i == 0 ? probe().main : probe().children.at(size_t(i - 1)); }
    WORD enroll(HWND h, UINT msg) { return WORD(call(ORD_INSTNIHOOK, {word_arg(h), word_arg(msg)})); }
    void leave(HWND h) { call(ORD_UNINSTNIHOOK, {word_arg(h)}); }
    bool installed() { return !session().hooks().empty(); }

    // Posts the announcement to the probe and returns who heard of it.
    Heards announce(HWND to = 0) {
        probe_log().received.clear();
        post(to ? to : window(0), destroyed);
        return heard();
    }
    Heards heard() const {
        Heards out;
        for (const Received& r : probe_log().received)
            if (r.lParam == windows::NOTIFY_OTHER_DESTROYED && r.message >= FIRST_NOTIFY && r.message < FIRST_NOTIFY + 10) {
                EXPECT_EQ(r.wParam, 0);
                out.push_back(Heard{r.hwnd, r.message});
            }
        return out;
    }

    UINT destroyed = 0;
};

TEST_F(MsghDll, ModuleNameDescriptionAndExportsByName) {
    const ModuleImage* image = find_module_image("MSGH_DLL");
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->description, "DLL zur Benachrichtigung über Meldungen anderer Prog.");
    const char* names[] = {"LIBMAIN", "NINSHK", "INSTNIHOOK", "UNINSTNIHOOK", "WEP"};
    for (UINT ordinal = 1; ordinal <= 5; ++ordinal) {
        FARPROC by_name{};
        run([&] { by_name = GetProcAddress(probe().library, GuestString(names[ordinal - 1])); });
        EXPECT_TRUE(by_name == probe().procs[ordinal]) << names[ordinal - 1];
    }
}

TEST_F(MsghDll, TheFirstRegistrationHooksAndEachRetrievalNotifiesEveryEntryInOrder) {
    EXPECT_FALSE(installed());
    EXPECT_EQ(enroll(window(1), FIRST_NOTIFY), 0);
    EXPECT_TRUE(installed());
    EXPECT_EQ(session().hooks()[0].module, "MSGH_DLL");
    EXPECT_EQ(enroll(window(2), FIRST_NOTIFY + 1), 0);
    EXPECT_EQ(announce(), (Heards{{window(1), FIRST_NOTIFY}, {window(2), FIRST_NOTIFY + 1}}));
    EXPECT_EQ(announce(window(3)), (Heards{{window(1), FIRST_NOTIFY}, {window(2), FIRST_NOTIFY + 1}}))
        << "to any window";
    EXPECT_EQ(session().hooks().size(), 1u);
}

TEST_F(MsghDll, ASixthRegistrationIsRefusedAndTheFiveStay) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(enroll(window(i), FIRST_NOTIFY + UINT(i)), 0);
    EXPECT_EQ(enroll(window(0), FIRST_NOTIFY + 4), 0);
    EXPECT_EQ(enroll(window(1), FIRST_NOTIFY + 5), 1);
    EXPECT_EQ(announce(), (Heards{{window(0), FIRST_NOTIFY},
                                  {window(1), FIRST_NOTIFY + 1},
                                  {window(2), FIRST_NOTIFY + 2},
                                  {window(3), FIRST_NOTIFY + 3},
                                  {window(0), FIRST_NOTIFY + 4}}));
}

TEST_F(MsghDll, TheSameWindowTwiceHearsTwice) {
    enroll(window(1), FIRST_NOTIFY);
    enroll(window(1), FIRST_NOTIFY);
    EXPECT_EQ(announce(), (Heards{{window(1), FIRST_NOTIFY}, {window(1), FIRST_NOTIFY}}));
    leave(window(1));
    EXPECT_EQ(announce(), (Heards{{window(1), FIRST_NOTIFY}})) << "one entry goes";
}

TEST_F(MsghDll, UnregisteringTheMiddleOfThreeKeepsEachWindowWithItsMessage) {
    enroll(window(1), FIRST_NOTIFY);
    enroll(window(2), FIRST_NOTIFY + 1);
    enroll(window(3), FIRST_NOTIFY + 2);
    leave(window(2));
    EXPECT_TRUE(installed());
    EXPECT_EQ(announce(), (Heards{{window(1), FIRST_NOTIFY}, {window(3), FIRST_NOTIFY + 2}}));
    EXPECT_EQ(enroll(window(0), FIRST_NOTIFY + 3), 0);
    EXPECT_EQ(announce(),
              (Heards{{window(1), FIRST_NOTIFY}, {window(3), FIRST_NOTIFY + 2}, {window(0), FIRST_NOTIFY + 3}}));
}

TEST_F(MsghDll, AnUnknownWindowLeavingChangesNothingWhileSeveralAreRegistered) {
    enroll(window(1), FIRST_NOTIFY);
    enroll(window(2), FIRST_NOTIFY + 1);
    leave(window(3));
    EXPECT_EQ(announce(), (Heards{{window(1), FIRST_NOTIFY}, {window(2), FIRST_NOTIFY + 1}}));
}

TEST_F(MsghDll, TheLastUnregistrationOfAnyWindowEmptiesTheTableAndUnhooks) {
    enroll(window(1), FIRST_NOTIFY);
    enroll(window(2), FIRST_NOTIFY + 1);
    leave(window(1));
    leave(window(3));  // not registered: the last entry goes all the same
    EXPECT_FALSE(installed());
    EXPECT_EQ(announce(), Heards{});
    EXPECT_EQ(enroll(window(3), FIRST_NOTIFY + 2), 0);
    EXPECT_TRUE(installed()) << "installed again";
    EXPECT_EQ(announce(), (Heards{{window(3), FIRST_NOTIFY + 2}}));
}

TEST_F(MsghDll, OnlyARetrievedAnnouncementCountsAndAPeekThenAGetCountTwice) {
    enroll(window(1), FIRST_NOTIFY);
    probe_log().received.clear();
    run([this] { SendMessage(window(0), destroyed, 0, 0); });
    EXPECT_EQ(heard(), Heards{}) << "sent, not retrieved";
    HWND peeker = start_peeker();
    EXPECT_EQ(announce(peeker), (Heards{{window(1), FIRST_NOTIFY}, {window(1), FIRST_NOTIFY}}));
}

TEST_F(MsghDll, ANegativeHookCodeAnnouncesNothing) {
    enroll(window(1), FIRST_NOTIFY);
    probe_log().received.clear();
    in_probe([this] {
        GuestLocal record(sizeof(MSG));
        write_msg(record.ptr(), MSG{window(0), destroyed, 0, 0, 0, {0, 0}});
        call_hook_proc(probe().procs[ORD_NINSHK], -1, 0, LPARAM(far_to_dword(record.ptr())));
        call_hook_proc(probe().procs[ORD_NINSHK], HC_ACTION, 0, LPARAM(far_to_dword(record.ptr())));
    });
    settle();
    EXPECT_EQ(heard(), (Heards{{window(1), FIRST_NOTIFY}})) << "only the call with code 0";
}

TEST_F(MsghDll, FailedPostsAreIgnored) {
    enroll(0x7777, FIRST_NOTIFY);  // no such window
    enroll(window(2), FIRST_NOTIFY + 1);
    EXPECT_EQ(announce(), (Heards{{window(2), FIRST_NOTIFY + 1}}));
}

TEST_F(MsghDll, AHookThatFailedAtTheFirstRegistrationIsNotTriedAgainWhileEntriesRemain) {
    session().faults().fail_set_windows_hook = 1;
    EXPECT_EQ(enroll(window(1), FIRST_NOTIFY), 0);
    EXPECT_FALSE(installed());
    enroll(window(2), FIRST_NOTIFY + 1);
    EXPECT_FALSE(installed());
    EXPECT_EQ(announce(), Heards{});
    leave(window(1));
    leave(window(2));
    enroll(window(2), FIRST_NOTIFY + 1);
    EXPECT_TRUE(installed());
}

TEST_F(MsghDll, WithTheMessageUnregisteredNothingIsAnnouncedNotEvenForWmNull) {
    session().faults().fail_register_window_message = true;
    enroll(window(1), FIRST_NOTIFY);
    EXPECT_TRUE(installed());
    session().faults().fail_register_window_message = false;
    probe_log().received.clear();
    post(window(0), WM_NULL);
    post(window(0), destroyed);
    EXPECT_EQ(heard(), Heards{});
}

}  // namespace
}  // namespace winapps
