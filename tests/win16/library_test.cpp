// Libraries: LIBMAIN once, usage counts, one data segment for every task,
// exports by name and ordinal, WEP at the last free and at the session's end.
#include "tests/win16/probe.h"

namespace {

using namespace win16;
using win16::testing::probe_log;
using win16::testing::WinPc;

struct SharedData {
    int16_t loads;
    int16_t counter;
    int16_t start;  // initialised data
};
const SharedData shared_init{0, 0, 100};

SharedData& shared() { return pc::globals_as<SharedData>(); }

void shared_main(pc::Regs& r) {
    PascalFrame f(r, 10);
    f.word(), f.word();
    uint16_t heap = f.word();
    ++shared().loads;
    if (heap != 0) UnlockSegment(0xFFFF);
    f.ret(1);
}
void bump(pc::Regs& r) {
    PascalFrame f(r, 2);
    shared().counter = int16_t(shared().counter + f.integer());
    f.ret(uint16_t(shared().start + shared().counter));
}
void shared_wep(pc::Regs& r) {
    PascalFrame f(r, 2);
    f.ret(1);
}
void refuse(pc::Regs& r) {
    PascalFrame f(r, 10);
    f.ret(0);
}

const Export shared_exports[] = {{"LIBMAIN", 1, &shared_main}, {"BUMP", 2, &bump}, {"WEP", 3, &shared_wep}};
const ModuleImage shared_image{.name = "SHARED", .kind = ModuleKind::library, .lib_main = &shared_main,
                               .wep = &shared_wep, .exports = shared_exports, .data_size = sizeof(SharedData),
                               .data_init = &shared_init, .data_init_size = sizeof shared_init, .heap_size = 1024};
const ModuleImage refusing_image{.name = "REFUSING", .kind = ModuleKind::library, .lib_main = &refuse};

ModuleInfo info_of(Session& s, const std::string& name) {
    for (const ModuleInfo& i : s.modules())
        if (i.name == name) return i;
    return {};
}

class Libraries : public WinPc {
protected:
    void SetUp() override {
        bare_session();
        probe_log() = {};
        register_module(shared_image);
        register_module(refusing_image);
        install("C:\\QM\\SHARED.DLL", "SHARED");
        install("C:\\WINDOWS\\REFUSING.DLL", "REFUSING");
        add_program("PROBE", win16::testing::probe_program("PROBE", "Probe"));
        add_program("OTHER", win16::testing::probe_program("OTHER", "Other"));
        // Each probe loads the library and bumps its counter when told to.
        probe_log().answer = [this](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
            if (msg != WM_USER + 1) return false;
            HINSTANCE lib = LoadLibrary(GuestString("SHARED.DLL"));
            handles.push_back(lib);
            FARPROC by_name = GetProcAddress(lib, GuestString("bump"));
            FARPROC by_ordinal = GetProcAddress(lib, 2);
            same_entry = same_entry && by_name == by_ordinal;
            result = LRESULT(call_pascal(by_ordinal, {word_arg(wp)}) & 0xFFFF);
            results.push_back(result);
            return true;
        };
        start("WIN PROBE");
        run([] { WinExec(GuestString("OTHER"), SW_SHOWNORMAL); });
    }
    void tell(const char* cls, const char* title, WPARAM amount) {
        HWND h = session().find_window(cls, title);
        run([&] { PostMessage(h, WM_USER + 1, amount, 0); });
    }
    std::vector<HINSTANCE> handles;
    std::vector<LRESULT> results;
    bool same_entry = true;
};

TEST_F(Libraries, OneLoadRunsLibMainOnceAndEveryTaskSharesTheDataSegment) {
    tell("PROBE", "Probe", 1);
    tell("OTHER", "Other", 2);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_GT(handles[0], 31);
    EXPECT_EQ(handles[0], handles[1]);
    EXPECT_EQ(results, (std::vector<LRESULT>{101, 103}));
    EXPECT_TRUE(same_entry);
    ModuleInfo i = info_of(session(), "SHARED");
    EXPECT_EQ(i.usage, 2);
    EXPECT_EQ(i.unlock_calls, 1);
    EXPECT_EQ(m().mem.read16(uint32_t(i.data_seg) << 4), 1);  // loads
    EXPECT_EQ(session().diagnostics().unbalanced_pascal_calls, 0);
}

TEST_F(Libraries, TheLastFreeLibraryCallsWepWithZeroAndTheNextLoadStartsAfresh) {
    tell("PROBE", "Probe", 1);
    tell("OTHER", "Other", 2);
    run([this] { FreeLibrary(handles[0]); });
    EXPECT_EQ(info_of(session(), "SHARED").wep_calls, 0);
    run([this] { FreeLibrary(handles[0]); });
    ModuleInfo i = info_of(session(), "SHARED");
    EXPECT_EQ(i.wep_calls, 1);
    EXPECT_EQ(i.last_wep_code, WEP_FREE_DLL);
    EXPECT_EQ(i.usage, 0);
    tell("PROBE", "Probe", 5);
    EXPECT_EQ(results.back(), 105);
}

TEST_F(Libraries, ALibraryStillLoadedAtTheEndGetsWepOne) {
    tell("PROBE", "Probe", 1);
    EXPECT_EQ(exit_windows(), 0);
    ModuleInfo i = info_of(session(), "SHARED");
    EXPECT_EQ(i.wep_calls, 1);
    EXPECT_EQ(i.last_wep_code, WEP_SYSTEM_EXIT);
}

TEST_F(Libraries, LoadErrorsAreBelow32) {
    struct Case {
        const char* name;
        HINSTANCE result;
    } cases[] = {{"REFUSING", 20}, {"NOSUCH.DLL", 2}, {"C:\\NODIR\\X.DLL", 3}, {"C:\\WINDOWS\\PROBE.EXE", 11}};
    for (const Case& c : cases) {
        HINSTANCE got = 99;
        run([&] { got = LoadLibrary(GuestString(c.name)); });
        EXPECT_EQ(got, c.result) << c.name;
    }
    EXPECT_EQ(info_of(session(), "REFUSING").usage, 0);
}

TEST_F(Libraries, GetProcAddressOfAnUnknownExportOrModuleIsNull) {
    tell("PROBE", "Probe", 1);
    FARPROC by_name{1, 1}, by_ordinal{1, 1}, no_module{1, 1};
    run([&] {
        by_name = GetProcAddress(handles[0], GuestString("NOSUCH"));
        by_ordinal = GetProcAddress(handles[0], 9);
        no_module = GetProcAddress(0x1234, 2);
    });
    EXPECT_TRUE(pc::is_null(by_name));
    EXPECT_TRUE(pc::is_null(by_ordinal));
    EXPECT_TRUE(pc::is_null(no_module));
}

}  // namespace
