// Whole login traces: the keyboard locked, a key opens the window over a
// running program, name and password, and what the user and the program see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "sim/dos/dos.h"
#include "sim/keyboard/input.h"
#include "tests/tsr/login_fixture.h"
#include "up/qmfkti15.h"

using namespace logintest;

namespace {

constexpr uint8_t SPACE = 0x39, KEY_Z = 0x2C;
constexpr sim::Clock PAST_TIMEOUT = 10 * sim::SECOND + sim::ms_to_clocks(300);

Config with_after_login(const std::string& typed) {
    Config s;
    s.settings["C:\\QM\\ANNA.EIN"] = Settings{.filter = {{KEY_Z, 0}}, .after_login = key_words(typed)};
    return s;
}

// Fills the controller's tables through the driver API, then a whole login.
void login_over_tables(LoginPc& p, const std::function<void()>& tables) {
    p.pc.add_program("TABLES", [&] {
        tables();
        return 0;
    });
    ASSERT_EQ(p.pc.run("TABLES"), 0);
    ASSERT_EQ(p.log_off(), 0);
    p.start_app();
    p.login("anna", "secret");
}

std::string memory_image(sim::Machine& m) {
    return std::string(reinterpret_cast<const char*>(m.mem.at(0u)), sim::MEMORY_SIZE);
}

TEST(Login, OverviewTrace) {
    LoginPc p(with_after_login("dir\r"));
    ASSERT_EQ(p.log_off(), 0);
    p.start_app();
    const auto before = p.cells();
    const sim::ScreenCursor cursor = sim::screen_cursor(p.m());

    p.press(0x1E);  // 'a' on the locked keyboard: swallowed, the window opens
    ASSERT_TRUE(p.window_open());
    EXPECT_EQ(p.text_at(10, 20, 14), " Name:       \x1A");  // prompt 1 and the arrow behind it
    p.type("anna\r");
    EXPECT_EQ(p.text_at(10, 34, 4), "anna");
    EXPECT_EQ(p.text_at(10, 33, 1), " ");  // the arrow moved on to the password
    EXPECT_EQ(p.text_at(12, 33, 1), "\x1A");
    p.type("secret");
    EXPECT_EQ(p.text_at(12, 34, 6), "      ");  // the password is never shown
    p.type("\r");

    EXPECT_EQ(p.cells(), before);  // cell for cell
    const sim::ScreenCursor now = sim::screen_cursor(p.m());
    EXPECT_EQ(now.row, cursor.row);
    EXPECT_EQ(now.col, cursor.col);
    EXPECT_EQ(p.keys_read, key_words("dir\r"));  // the after-login keys, and nothing typed into the window
    const tsr::State& st = p.state();
    EXPECT_EQ(st.sperre, 0);
    EXPECT_EQ(st.session, 1);
    EXPECT_EQ(std::string(st.byUser, size_t(st.iUserL)), "anna");
    EXPECT_EQ(st.iFehDat, 0);
    EXPECT_EQ(st.fkt_lock, 0);
    EXPECT_EQ(p.pc.file(ACTIVE_FILE), p.pc.file("C:\\QM\\ANNA.EIN"));  // merged into an empty start
    p.press(KEY_Z);  // the user's filter is in force
    p.press(0x1E);
    EXPECT_EQ(p.keys_read.back(), 0x1E61);
    EXPECT_EQ(p.keys_read.size(), 5u);
}

TEST(Login, OverAProgramWaitingInsideDos) {
    LoginPc p(with_after_login("ok"));
    ASSERT_EQ(p.log_off(), 0);
    p.start_app(3, true);
    const auto before = p.cells();
    p.press(0x1E);  // DOS is busy: the idle interrupt opens the window
    ASSERT_TRUE(p.window_open());
    p.type("anna\rsecret\r");
    EXPECT_EQ(p.cells(), before);
    EXPECT_EQ(p.keys_read, (std::vector<uint16_t>{'o', 'k'}));  // characters, as DOS gives them
}

TEST(Login, PasswordIsNotKeptAnywhere) {
    LoginPc p;
    ASSERT_EQ(p.log_off(), 0);
    p.start_app();
    p.login("anna", "Xq7Zp");
    ASSERT_EQ(p.state().sperre, 0);
    const std::string memory = memory_image(p.m());
    EXPECT_EQ(memory.find("Xq7Zp"), std::string::npos);
    std::string as_key_words;  // how the typed keys lay in the BIOS keyboard buffer
    for (uint16_t w : key_words("q7Zp")) as_key_words += char(w & 0xFF), as_key_words += char(w >> 8);
    EXPECT_EQ(memory.find(as_key_words.substr(0, 4)), std::string::npos);
    for (const auto& f : std::filesystem::recursive_directory_iterator(p.pc.drive())) {
        if (!f.is_regular_file()) continue;
        std::string bytes = *p.pc.file("C:\\" + std::filesystem::relative(f.path(), p.pc.drive()).string());
        EXPECT_EQ(bytes.find("Xq7Zp"), std::string::npos) << f.path();
    }
}

// Neither the typed characters nor their key words are left in memory once the
// password was checked or its input ended, however the dialog ends.
TEST(Login, PasswordIsGoneWhateverTheOutcome) {
    struct Case {
        const char* what;
        uint8_t mode;
        bool read_only;     // the strip instead of the window
        const char* ended;  // typed after the password; empty: its 10 seconds pass
        uint8_t locked_after;  // a wrong password: memory is looked at while the answer waits for a key
    };
    const Case cases[] = {
        {"wrong password", 3, false, "\r", 1},
        {"10 seconds at the password", 3, false, "", 1},
        {"40 columns, wrong password", 1, false, "\r", 1},
        {"strip, logged in", 0x12, true, "\r", 0},
        {"strip, 10 seconds", 0x12, true, "", 1},
    };
    const std::string password = "Xq7Zp";
    std::string as_key_words;
    for (uint16_t w : key_words("q7Zp")) as_key_words += char(w & 0xFF), as_key_words += char(w >> 8);
    for (const Case& k : cases) {
        Config s;
        s.users = {{"anna", k.locked_after ? "other" : password, ""}};
        s.settings.clear();
        LoginPc p(s);
        ASSERT_EQ(p.log_off(), 0);
        p.start_app(k.mode);
        p.pc.dos().faults.read_only = k.read_only;
        p.press(SPACE);
        p.type("anna\r");
        p.type(password);
        EXPECT_FALSE(sim::screen_contains(p.m(), "q7Zp")) << k.what;  // never echoed
        if (*k.ended) p.type(k.ended);
        else p.pc.advance(PAST_TIMEOUT);
        p.settle();
        const std::string memory = memory_image(p.m());
        EXPECT_EQ(memory.find(password), std::string::npos) << k.what;
        EXPECT_EQ(memory.find(as_key_words.substr(0, 4)), std::string::npos) << k.what;
        if (*k.ended && k.locked_after) p.press(SPACE);  // closes the answer
        EXPECT_EQ(p.state().sperre, k.locked_after) << k.what;
        EXPECT_FALSE(p.window_open()) << k.what;
    }
}

struct Failure {
    const char* what;
    void (*input)(LoginPc&);
    const char* line1;  // shown in the window before it closes; empty: nothing
    const char* line2;
};

TEST(Login, FailuresLeaveTheKeyboardLocked) {
    const Failure cases[] = {
        {"wrong password", [](LoginPc& p) { p.login("anna", "secreT"); }, " Wrong password.", " Press a key (window)"},
        {"unknown user", [](LoginPc& p) { p.login("otto", "secret"); }, " No such user.", " Press a key (window)"},
        {"10 seconds at the name",
         [](LoginPc& p) {
             p.press(SPACE);
             p.type("an");
             p.pc.advance(PAST_TIMEOUT);
         },
         "", ""},
        {"10 seconds at the password",
         [](LoginPc& p) {
             p.press(SPACE);
             p.type("anna\r");
             p.pc.advance(PAST_TIMEOUT);
         },
         "", ""},
        {"empty name",
         [](LoginPc& p) {
             p.press(SPACE);
             p.type("\r");
         },
         "", ""},
    };
    for (const Failure& k : cases) {
        LoginPc p;
        ASSERT_EQ(p.log_off(), 0);
        p.start_app();
        const auto before = p.cells();
        k.input(p);
        p.settle();
        if (*k.line1) {
            EXPECT_EQ(p.text_at(10, 20, int(std::strlen(k.line1))), k.line1) << k.what;
            EXPECT_EQ(p.text_at(12, 20, int(std::strlen(k.line2))), k.line2) << k.what;
            p.press(0x1E);  // any key closes it
        }
        EXPECT_FALSE(p.window_open()) << k.what;
        EXPECT_EQ(p.cells(), before) << k.what;
        EXPECT_EQ(p.state().sperre, 1) << k.what;
        EXPECT_EQ(p.state().session, 0) << k.what;
        EXPECT_TRUE(p.keys_read.empty()) << k.what;
        p.press(0x30);  // the next key opens the window again
        EXPECT_TRUE(p.window_open()) << k.what;
    }
}

TEST(Login, UnreadableUserFileIsReportedAndKeepsTheLock) {
    struct Case {
        bool text_file;
        const char* line;  // in the middle row, from column 24
    };
    for (Case k : {Case{true, " User file unreadable!"}, Case{false, "Diskerror! Any key to continue          "}}) {
        Config s;
        s.text_file = k.text_file;
        LoginPc p(s);
        ASSERT_EQ(p.log_off(), 0);
        p.start_app();
        std::filesystem::remove(p.pc.drive() / "QM" / "@QM$USER.DAT");
        p.login("anna", "secret");
        EXPECT_EQ(p.text_at(11, 24, int(std::strlen(k.line))), k.line) << k.text_file;
        EXPECT_EQ(p.state().iFehDat, 502) << k.text_file;  // the user check's error
        p.press(SPACE);
        EXPECT_EQ(p.state().sperre, 1) << k.text_file;
        EXPECT_EQ(p.state().session, 0) << k.text_file;
    }
}

TEST(Login, AnswerWindowClosesAfterTenSeconds) {
    LoginPc p;
    ASSERT_EQ(p.log_off(), 0);
    p.start_app();
    p.login("anna", "wrong");
    ASSERT_TRUE(sim::screen_contains(p.m(), "Wrong password."));
    p.pc.advance(sim::ms_to_clocks(9800));  // counted from the moment the window waits
    EXPECT_TRUE(sim::screen_contains(p.m(), "Wrong password."));
    p.pc.advance(sim::ms_to_clocks(500));
    EXPECT_FALSE(sim::screen_contains(p.m(), "Wrong password."));
    EXPECT_EQ(p.state().sperre, 1);
}

TEST(Login, AfterAHotKeyLockOnlyThePasswordIsAsked) {
    Config s = with_after_login("ok\r");
    s.settings["C:\\QM\\ANNA.EIN"].hotkey_scan = 0x26;  // Ctrl+L
    s.settings["C:\\QM\\ANNA.EIN"].hotkey_stat = 0x4020;
    LoginPc p(s);
    ASSERT_EQ(p.log_off(), 0);
    p.start_app();
    p.login("anna", "secret");
    ASSERT_EQ(p.keys_read, key_words("ok\r"));
    sim::press_keys(p.m(), "lctrl+l");
    p.settle();
    ASSERT_EQ(p.state().sperre, 1);

    p.press(SPACE);
    ASSERT_TRUE(p.window_open());
    EXPECT_EQ(p.text_at(10, 33, 5), " anna");  // the stored name, no arrow: nothing to type there
    EXPECT_EQ(p.text_at(12, 33, 1), "\x1A");
    p.type("wrong\r");
    p.press(SPACE);
    EXPECT_EQ(p.state().sperre, 1);
    p.press(SPACE);
    p.type("secret\r");
    EXPECT_EQ(p.state().sperre, 0);
    EXPECT_EQ(p.keys_read, key_words("ok\r"));  // nothing reloaded, nothing typed
    EXPECT_EQ(p.state().iFehDat, 0);
}

TEST(Login, MissingTextFileShowsTheBuiltInLines) {
    Config s;
    s.text_file = false;
    LoginPc p(s);
    ASSERT_EQ(p.log_off(), 0);
    p.start_app();
    p.press(SPACE);
    EXPECT_EQ(p.text_at(10, 20, 21), "Diskerror!   User  :\x1A");
    EXPECT_EQ(p.text_at(12, 20, 21), "Diskerror! Password: ");
    p.type("anna\r");
    EXPECT_EQ(p.text_at(10, 41, 4), "anna");
    p.type("nope\r");
    EXPECT_EQ(p.text_at(10, 20, 20), " Incorrect password!");
    EXPECT_EQ(p.text_at(12, 20, 20), " Any key to continue");
    p.press(SPACE);
    p.login("anna", "secret");
    EXPECT_EQ(p.state().sperre, 0);
    EXPECT_EQ(p.state().iFehDat, 600);  // the text reader's error
}

TEST(Login, TwentyFiveCharactersAreCutAtTwentyWithABeepEach) {
    Config s;
    s.users = {{"abcdefghijklmnopqrst", "pw", ""}};
    s.settings.clear();
    LoginPc p(s);
    ASSERT_EQ(p.log_off(), 0);
    p.start_app();
    p.press(SPACE);
    size_t tones_before = p.m().tones.size();
    p.type("abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(p.text_at(10, 34, 21), "abcdefghijklmnopqrst ");
    std::vector<sim::Tone> beeps(p.m().tones.begin() + long(tones_before), p.m().tones.end());
    ASSERT_EQ(beeps.size(), 5u);
    for (const sim::Tone& t : beeps) {
        EXPECT_NEAR(double(t.hz), 900.0, 2.0);
        EXPECT_NEAR(double(t.end - t.start), double(sim::ms_to_clocks(200)), double(sim::ms_to_clocks(2)));
    }
    p.type("\rpw\r");
    EXPECT_EQ(p.state().sperre, 0);
    EXPECT_EQ(std::string(p.state().byUser, 20), "abcdefghijklmnopqrst");
}

TEST(Login, NewUserWithoutSettingsFileIsLoggedInWithTheErrorRecorded) {
    struct Case {
        const char* what;
        const char* settings;  // the name in the user record
        int16_t error;
    };
    const Case cases[] = {
        {"the record names none", "", 1080},
        {"the named file is missing", "C:\\QM\\GONE.EIN", 1402},  // merge: 400 + file not found, plus 1000
    };
    for (const Case& k : cases) {
        Config s;
        s.users = {{"anna", "secret", k.settings}};
        s.settings.clear();
        LoginPc p(s);
        const auto words = key_words("hi\r");
        login_over_tables(p, [&] {
            up::QMFKTI15(up::FKT_FILTER_ADD, KEY_Z, 0);
            for (uint16_t w : words) up::QMFKTI15(up::FKT_TNA_ADD, w, 0);
            up::QMFKTI15(up::FKT_CHECK_ON, 0, 0);
        });
        const tsr::State& st = p.state();
        EXPECT_EQ(st.sperre, 0) << k.what;
        EXPECT_EQ(st.session, 1) << k.what;
        EXPECT_EQ(st.iFehDat, k.error) << k.what;
        EXPECT_EQ(st.iFiltAnz, 1) << k.what;  // the tables stay as they were
        EXPECT_EQ(p.keys_read, words) << k.what;  // and their after-login list is typed
        EXPECT_FALSE(p.pc.exists(ACTIVE_FILE)) << k.what;
    }
}

TEST(Login, UserSettingsAreMergedAndLoaded) {
    struct Case {
        const char* what;
        const char* record;   // the settings file the user record names
        std::string active;   // the active-settings file before; empty: none
        int16_t error;
        bool hot_key, active_after;
    };
    const Settings hot_key_only{.hotkey_scan = 0x26, .hotkey_stat = 0x4020};
    const Case cases[] = {
        {"merged into the active file", "C:\\QM\\ANNA.EIN", hot_key_only.bytes(), 0, true, true},
        {"found along PATH", "ANNA.EIN", "", 0, false, true},
        {"a damaged active file: the user's own file", "C:\\QM\\ANNA.EIN", "\x01", 1438, false, false},
    };
    for (const Case& k : cases) {
        Config s;
        s.users = {{"anna", "secret", k.record}};
        s.settings = {{"C:\\QM\\ANNA.EIN", Settings{.filter = {{KEY_Z, 0}}}}};
        LoginPc p(s);
        if (!k.active.empty()) p.pc.put_file(ACTIVE_FILE, k.active);
        ASSERT_EQ(p.log_off(), 0);
        p.start_app();
        p.login("anna", "secret");
        const tsr::State& st = p.state();
        EXPECT_EQ(st.sperre, 0) << k.what;
        EXPECT_EQ(st.iFehDat, k.error) << k.what;
        EXPECT_EQ(st.iFiltAnz, 1) << k.what;
        EXPECT_EQ(st.bySperrScan, k.hot_key ? 0x26 : 0) << k.what;
        EXPECT_EQ(p.pc.exists(ACTIVE_FILE), k.active_after) << k.what;
    }
}

TEST(Login, AListThatFilledUpKeepsTheActiveFileAndAddsNothingTwice) {
    // The controller's list is nearly full already; the user's file adds to
    // every table, so one list fills up and the rest of the file still loads.
    struct Case {
        const char* what;
        uint8_t fill;  // driver function that prefills the nearly full table
        int16_t count;
        int16_t error;
        bool typed;  // an after-login list cut short is not typed
    };
    const Case cases[] = {
        {"filter table full", up::FKT_FILTER_ADD, 299, 1400, true},
        {"after-login list full", up::FKT_TNA_ADD, 139, 1500, false},
        {"macro list full", up::FKT_TNI_ADD, 1023, 1600, true},
    };
    for (const Case& k : cases) {
        Settings user{.mode = 2, .filter = {{KEY_Z, 0}, {KEY_Z, 1}}, .after_login = key_words("ok\r"),
                      .macro = key_words("mm")};
        user.reassign = {{0x30, 0, key_words("b")}};
        Config s;
        s.settings = {{"C:\\QM\\ANNA.EIN", user}};
        LoginPc p(s);
        login_over_tables(p, [&] {
            for (int i = 0; i < k.count; ++i) up::QMFKTI15(k.fill, 0x1E, 0);
        });
        const tsr::State& st = p.state();
        EXPECT_EQ(st.sperre, 0) << k.what;
        EXPECT_EQ(st.iFehDat, k.error) << k.what;
        EXPECT_EQ(st.iNeuAnz, 1) << k.what;  // loaded once
        EXPECT_EQ(st.iFiltAnz, k.fill == up::FKT_FILTER_ADD ? 300 : 2) << k.what;
        EXPECT_EQ(p.pc.file(ACTIVE_FILE), p.pc.file("C:\\QM\\ANNA.EIN")) << k.what;  // kept
        EXPECT_EQ(p.keys_read, k.typed ? key_words("ok\r") : std::vector<uint16_t>{}) << k.what;
    }
}

TEST(Login, OpeningToneLastsWhileTheScreenIsPrepared) {
    Config s;
    s.tail_extra = " t";
    LoginPc p(s);
    ASSERT_EQ(p.log_off(), 0);
    p.start_app();
    size_t before = p.m().tones.size();
    p.press(SPACE);
    ASSERT_EQ(p.m().tones.size(), before + 1);
    const sim::Tone& t = p.m().tones.back();
    EXPECT_NEAR(double(t.hz), 440.0, 1.0);
    EXPECT_NE(t.end, t.start);  // stopped before the name is asked
}

TEST(Login, PopupWaitsWhileDosOrTheDiskIsBusy) {
    struct Case {
        const char* what;
        void (*busy)(LoginPc&, bool);
    };
    const Case cases[] = {
        {"DOS busy", [](LoginPc& p, bool on) { sim::indos(p.m()) = on ? 1 : 0; }},
        {"disk call running", [](LoginPc& p, bool on) { p.state().byDiskBusy = on ? 1 : 0; }},
    };
    for (const Case& k : cases) {
        LoginPc p;
        ASSERT_EQ(p.log_off(), 0);
        p.start_app();
        const auto before = p.cells();
        k.busy(p, true);
        p.press(SPACE);
        p.pc.advance(sim::SECOND);
        EXPECT_FALSE(p.window_open()) << k.what;
        EXPECT_EQ(p.cells(), before) << k.what;
        k.busy(p, false);
        p.press(SPACE);
        EXPECT_TRUE(p.window_open()) << k.what;
    }
}

}  // namespace
