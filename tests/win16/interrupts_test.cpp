// Interrupts from Windows programs: INT 15h through the protected-mode chain
// (a Windows task's handler, then the real-mode chain); DOS 25h/35h reach the
// protected-mode table only; DOS programs in a DOS session see the real chain.
#include "pc/dos.h"
#include "tests/win16/probe.h"
#include "up/isqminst.h"
#include "up/qmfkti15.h"

namespace {

using namespace win16;
using win16::testing::probe_log;
using win16::testing::WinPc;

// A controller answering in one nibble, then passing on.
struct Side {
    pc::FarPtr previous;
    uint8_t nibble;
};
Side g_dos_side{{}, up::ST_TSR_ANSWERED};
Side g_win_side{{}, up::ST_WIN_ANSWERED};

void answer(Side& s, pc::Regs& r) {
    if (r.ax == up::QM_API_AX && r.bx == up::QM_SIGNATURE) {
        r.set_ch(uint8_t(r.ch() | s.nibble));
        if (r.cl() == up::FKT_PRESENT) r.dx = up::QM_PRESENCE_REPLY;
    }
    pc::jump_to(s.previous, r);
}
void dos_side(pc::Regs& r) { answer(g_dos_side, r); }
void win_side(pc::Regs& r) { answer(g_win_side, r); }

int g_seen = -1;

class Interrupts : public WinPc {
protected:
    void SetUp() override {
        bare_session();
        probe_log() = {};
        g_seen = -1;
        add_program("WINSIDE", [](HINSTANCE, HINSTANCE, LPSTR, INT) {
            g_win_side.previous = pc::dos_get_vector(0x15);
            pc::dos_set_vector(0x15, pc::make_entry(&win_side));
            win16::testing::make_probe_window("WINSIDE", "Side", SW_SHOWNOACTIVATE);
            int code = win16::testing::probe_loop();
            pc::dos_set_vector(0x15, g_win_side.previous);
            return code;
        });
        add_program("ASK", [](HINSTANCE, HINSTANCE, LPSTR, INT) { return g_seen = up::ISQMINST(), 0; });
        pc.add_program("DOSASK", [] { return g_seen = up::ISQMINST(), 0; });
    }
    // A resident DOS controller on the real-mode vector, loaded before Windows.
    void hook_dos_side() {
        g_dos_side.previous = m().vector(0x15);
        m().set_vector(0x15, pc::make_entry(&dos_side));
    }
    int ask(const char* program) {
        g_seen = -1;
        run([program] { WinExec(GuestString(program), SW_SHOWNORMAL); });
        return g_seen;
    }
};

TEST_F(Interrupts, AWindowsToolSeesBothControllersAndADosSessionOnlyTheDosOne) {
    hook_dos_side();
    pc::FarPtr real_vector = m().vector(0x15);
    start("WIN WINSIDE");
    EXPECT_TRUE(m().vector(0x15) == real_vector);  // the Windows side hooked protected mode only
    EXPECT_EQ(ask("ASK"), up::QMBOTH);
    EXPECT_EQ(ask("C:\\DOSASK.EXE"), up::QMTSR);
    EXPECT_EQ(exit_windows(), 0);
    EXPECT_TRUE(m().vector(0x15) == real_vector);
}

TEST_F(Interrupts, WithoutTheDosControllerOnlyTheWindowsSideAnswers) {
    start("WIN WINSIDE");
    EXPECT_EQ(ask("ASK"), up::QMWIN);
    EXPECT_EQ(ask("C:\\DOSASK.EXE"), up::QMNONE);
}

TEST_F(Interrupts, AWindowsTaskCannotStayResidentOrExecButCanEndWith4Ch) {
    struct Seen {
        uint16_t tsr_ax = 0, exec_ax = 0;
        bool tsr_carry = false, exec_carry = false;
    };
    static Seen seen;
    add_program("DOSCALLS", [](HINSTANCE, HINSTANCE, LPSTR, INT) {
        pc::Regs r{};
        r.ax = 0x4B00;
        pc::int86(0x21, r);
        seen.exec_ax = r.ax, seen.exec_carry = r.carry();
        r = pc::Regs{};
        r.ax = 0x3100;
        pc::int86(0x21, r);
        seen.tsr_ax = r.ax, seen.tsr_carry = r.carry();
        r = pc::Regs{};
        r.ax = 0x4C07;
        pc::int86(0x21, r);
        return 0;
    });
    start("WIN DOSCALLS");
    EXPECT_TRUE(seen.exec_carry);
    EXPECT_TRUE(seen.tsr_carry);
    EXPECT_EQ(session().exit_code("DOSCALLS"), 7);
    EXPECT_TRUE(session().running());
}

TEST_F(Interrupts, KeysReachTheBiosInADosSessionAndWindowsAgainAfterIt) {
    uint16_t key = 0;
    pc.add_program("DOSKEY", [&key] {
        pc::Regs r{};
        pc::int86(0x16, r);  // AH 00h: wait for a key
        key = r.ax;
        return 0;
    });
    add_program("PROBE", win16::testing::probe_program("PROBE", "Probe"));
    start("WIN PROBE");
    run([] { WinExec(GuestString("C:\\DOSKEY.EXE"), SW_SHOWNORMAL); });
    EXPECT_EQ(key, 0);
    type_scan_codes({0x1E, 0x9E});
    EXPECT_EQ(key, 0x1E61);
    type_scan_codes({0x30, 0xB0});
    bool seen = false;
    for (const MSG& msg : probe_log().retrieved) seen = seen || (msg.message == WM_KEYDOWN && msg.wParam == 'B');
    EXPECT_TRUE(seen);
}

// Ctrl pressed in Windows and released in a DOS box is up for Windows after
// the box, and NumLock switched on there is on: Windows takes its key state
// from the BIOS shift flags again.
TEST_F(Interrupts, AfterADosBoxTheKeyStateComesFromTheBiosShiftFlags) {
    uint16_t key = 0;
    pc.add_program("DOSKEY", [&key] {
        pc::Regs r{};
        pc::int86(0x16, r);
        key = r.ax;
        return 0;
    });
    add_program("PROBE", win16::testing::probe_program("PROBE", "Probe"));
    start("WIN PROBE");
    type_scan_codes({0x1D});
    EXPECT_EQ(session().key_state()[VK_CONTROL] & 0x80, 0x80);
    run([] { WinExec(GuestString("C:\\DOSKEY.EXE"), SW_SHOWNORMAL); });
    type_scan_codes({0x9D, 0x45, 0xC5, 0x1E, 0x9E});
    EXPECT_EQ(key, 0x1E61);
    auto state = session().key_state();
    EXPECT_EQ(state[VK_CONTROL] & 0x80, 0);
    EXPECT_EQ(state[VK_NUMLOCK] & 1, 1);
    probe_log().retrieved.clear();
    type_scan_codes({0x1D, 0x2E, 0xAE, 0x9D});
    ASSERT_FALSE(probe_log().retrieved.empty());
    const MSG& ctrl = probe_log().retrieved[0];
    EXPECT_EQ(ctrl.message, WM_KEYDOWN);
    EXPECT_EQ(ctrl.wParam, VK_CONTROL);
    EXPECT_EQ(DWORD(ctrl.lParam) & KF_PREVDOWN, 0u) << "a fresh press, not a repeat";
}

TEST_F(Interrupts, CapsLockSwitchedOnAtThePromptIsOnInWindows) {
    m().mem.write8(0x400 + pc::BDA_KBD_FLAGS1, 0x40);
    add_program("PROBE", win16::testing::probe_program("PROBE", "Probe"));
    start("WIN PROBE");
    EXPECT_EQ(session().key_state()[VK_CAPITAL], 1);
    type_scan_codes({0x1E, 0x9E});
    bool upper_a = false;
    for (const MSG& msg : probe_log().retrieved) upper_a = upper_a || (msg.message == WM_CHAR && msg.wParam == 'A');
    EXPECT_TRUE(upper_a);
}

TEST_F(Interrupts, EachTaskKeepsItsOwnCurrentDirectory) {
    pc.put_file("C:\\QM\\X.DAT", "x");
    static std::string seen_by_other;
    add_program("MOVER", [](HINSTANCE, HINSTANCE, LPSTR, INT) {
        pc::dos_chdir("\\QM");
        Yield();
        char dir[65] = {};
        pc::dos_getcwd(0, dir);
        return dir == std::string("QM") ? 0 : 1;
    });
    add_program("STAYER", [](HINSTANCE, HINSTANCE, LPSTR, INT) {
        char dir[65] = {};
        pc::dos_getcwd(0, dir);
        seen_by_other = dir;
        return 0;
    });
    start("WIN MOVER");
    run([] { WinExec(GuestString("STAYER"), SW_SHOWNORMAL); });
    EXPECT_EQ(seen_by_other, "");
    EXPECT_EQ(session().exit_code("MOVER"), 0);
}

}  // namespace
