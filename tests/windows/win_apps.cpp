#include "tests/windows/win_apps.h"

#include "pc/dos.h"

namespace winapps {

namespace {

constexpr uint8_t WIN_ANSWERED = 0x10;
constexpr UINT WM_PROBE_DO = WM_USER + 200;

// The probe's answers: actions to run in its task, children that go quietly,
// the paint notification, then whatever the test adds.
bool probe_answer(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    ProbeSetup& p = probe();
    result = 0;
    if (p.answer && p.answer(h, msg, wParam, lParam, result)) return true;
    if (h == p.main && msg == WM_PROBE_DO) {
        auto action = std::move(p.action);
        p.action = nullptr;
        if (action) action();
        return true;
    }
    if (msg == WM_DESTROY && h != p.main) return true;
    if (msg == MSG_NOTIFY && lParam == windows::NOTIFY_PAINT) {
        result = p.paint_answer;
        return true;
    }
    return msg == MSG_NOTIFY;
}

int peeker_main(HINSTANCE, HINSTANCE, LPSTR, INT) {
    win16::testing::make_probe_window("PEEKER", "Peeker", SW_SHOWNORMAL);
    win16::testing::ProbeData& d = pc::globals_as<win16::testing::ProbeData>();
    for (;;) {
        WaitMessage();
        if (!PeekMessage(pc::far_of(&d.msg), 0, 0, 0, PM_NOREMOVE | PM_NOYIELD)) continue;
        probe_log().retrieved.push_back(d.msg);
        if (!GetMessage(pc::far_of(&d.msg), 0, 0, 0)) return 0;
        probe_log().retrieved.push_back(d.msg);
        DispatchMessage(pc::far_of(&d.msg));
    }
}

void win_side_int15(pc::Regs& r) {
    WinSide& w = win_side();
    if (r.ax == up::QM_API_AX && r.bx == up::QM_SIGNATURE) {
        w.calls.push_back(ApiCall{r.cl(), r.dx, r.di});
        auto it = w.status.find(r.cl());
        r.set_ch(uint8_t((r.ch() & 0x0F) | (it == w.status.end() ? WIN_ANSWERED : it->second)));
        if (r.cl() == up::FKT_PRESENT) r.dx = up::QM_PRESENCE_REPLY;
    }
    pc::jump_to(w.previous, r);
}

int windows_controller_main(HINSTANCE, HINSTANCE, LPSTR, INT) {
    WinSide& w = win_side();
    w.previous = pc::dos_get_vector(0x15);
    pc::dos_set_vector(0x15, pc::make_entry(&win_side_int15));
    w.hooked = true;
    return win16::testing::probe_loop();
}

HWND make_child(HWND parent) {
    win16::testing::ProbeData& d = pc::globals_as<win16::testing::ProbeData>();
    return CreateWindow(pc::far_of(d.class_name), pc::far_of(d.title), WS_CHILD | WS_VISIBLE, 0, 0, 10, 1, parent, 0,
                        0, NULL_FAR);
}

std::string first_word(const std::string& line) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    return line.substr(start, line.find(' ', start) - start);
}

bool is_key_message(UINT m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }

}  // namespace

ProbeSetup& probe() {
    static ProbeSetup setup;
    return setup;
}

WinSide& win_side() {
    static WinSide w;
    return w;
}

std::vector<uint8_t> WinSide::functions() const {
    std::vector<uint8_t> out;
    for (const ApiCall& c : calls) out.push_back(c.fkt);
    return out;
}

WinApps::WinApps() {
    probe_log() = {};
    probe_log().answer = &probe_answer;
    probe() = {};
    win_side() = {};
    for (const char* lib : {"QM_DLL", "MSGH_DLL"}) install(std::string("C:\\QM\\") + lib + ".DLL", lib);
    for (const char* tool : {"QMW_SET", "QMW_MAK", "QMW_BYE", "SHUT_QMW"})
        install(std::string("C:\\QM\\") + tool + ".EXE", tool);
    add_program("WINCTL", &windows_controller_main);
    add_program("PEEKER", &peeker_main);
    add_program("TARGET", win16::testing::probe_program("TARGET", "Target", SW_SHOWNOACTIVATE));
    add_program("COMPANION", win16::testing::probe_program("BP_WIN", "BOARD-Plexor", SW_SHOWNOACTIVATE));
}

void WinApps::start_probe(const std::string& library, int children) {
    add_program("PROBE", [library, children](HINSTANCE, HINSTANCE, LPSTR, INT) {
        ProbeSetup& p = probe();
        p.main = win16::testing::make_probe_window("PROBE", "Probe", SW_SHOWNORMAL);
        for (int i = 0; i < children; ++i) p.children.push_back(make_child(p.main));
        if (!library.empty()) {
            p.library = LoadLibrary(GuestString(library));
            for (UINT ordinal = 1; ordinal <= 5; ++ordinal) p.procs[ordinal] = GetProcAddress(p.library, ordinal);
        }
        return win16::testing::probe_loop();
    });
    start("WIN PROBE");
    ASSERT_NE(probe().main, 0);
    if (!library.empty()) {
        ASSERT_GT(probe().library, 31) << library;
    }
}

void WinApps::in_probe(std::function<void()> fn) {
    probe().action = std::move(fn);
    post(probe().main, WM_PROBE_DO);
    EXPECT_FALSE(probe().action) << "the probe did not run the action";
}

uint32_t WinApps::call(UINT ordinal, std::initializer_list<PascalArg> args) {
    uint32_t result = 0;
    FARPROC proc = probe().procs.at(ordinal);
    in_probe([&] { result = call_pascal(proc, args); });
    return result;
}

HWND WinApps::start_peeker() {
    win_exec("PEEKER");
    HWND h = session().find_window("PEEKER", "Peeker");
    EXPECT_NE(h, 0);
    return h;
}

void WinApps::post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    run([&] { EXPECT_TRUE(PostMessage(hwnd, msg, wParam, lParam)) << msg; });
}

std::vector<Received> WinApps::received(UINT msg) const {
    std::vector<Received> out;
    for (const Received& r : probe_log().received)
        if (r.message == msg) out.push_back(r);
    return out;
}

std::vector<MSG> WinApps::retrieved_keys() const {
    std::vector<MSG> out;
    for (const MSG& m : probe_log().retrieved)
        if (is_key_message(m.message)) out.push_back(m);
    return out;
}

void WinApps::install_dos_controller(bool with_user_file) {
    pc.install_program("C:\\QM\\QM_TSR.EXE", "QM_TSR");
    if (with_user_file) pc.put_file(USER_FILE, std::string(128, 'u'));
    ASSERT_EQ(pc.run(std::string("QM_TSR @S ") + USER_FILE + " " + TEXT_FILE + " t"), 0);
}

void WinApps::start_windows_controller() {
    win_exec("WINCTL");
    ASSERT_TRUE(win_side().hooked);
}

HWND WinApps::start_companion() {
    win_exec("COMPANION");
    companion = session().find_window("BP_WIN", "BOARD-Plexor");
    EXPECT_NE(companion, 0);
    return companion;
}

UINT WinApps::win_exec(const std::string& command_line) {
    UINT result = 0;
    run([&] { result = WinExec(GuestString(command_line), SW_SHOWNORMAL); });
    return result;
}

int WinApps::run_tool(const std::string& command_line) {
    std::string module = first_word(command_line);
    size_t ended_before = 0;
    for (const TaskInfo& t : session().tasks()) ended_before += !t.alive && t.module == module;
    win_exec(command_line);
    size_t ended_after = 0;
    for (const TaskInfo& t : session().tasks()) ended_after += !t.alive && t.module == module;
    return ended_after > ended_before ? session().exit_code(module) : -1;
}

std::vector<WPARAM> WinApps::companion_posts() const {
    std::vector<WPARAM> out;
    for (const Received& r : probe_log().received)
        if (r.hwnd == companion && r.message == WM_COMPANION) out.push_back(r.wParam);
    return out;
}

}  // namespace winapps
