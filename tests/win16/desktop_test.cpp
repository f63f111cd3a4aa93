// The session with its own programs: the desktop's launcher, QM_WIN started
// from WIN.INI, TEXTWIN and the probe, as qmpc's drive has them.
#include <string>

#include "sim/keyboard/input.h"
#include "sim/keyboard/keyboard.h"
#include "sim/video/screen.h"
#include "tests/win16/win_pc.h"
#include "win16/win_ini.h"

namespace {

using namespace win16;

class Desktop : public win16::testing::WinPc {
protected:
    void SetUp() override {
        for (const char* name : {"LAUNCHER", "QM_WIN", "TEXTWIN", "WINPROBE"})
            pc.install_program(std::string("C:\\QM\\") + name + ".EXE", name);
        pc.put_file("C:\\WINDOWS\\WIN.INI", default_win_ini());
        sim::set_root_environment(m(), {"PATH=C:\\QM;C:\\WINDOWS", "COMSPEC=C:\\COMMAND.COM"});
    }
    std::string screen() {
        std::string all;
        for (const auto& row : sim::screen_text(m())) all += row + "\n";
        return all;
    }
    bool on_screen(const std::string& text) { return screen().find(text) != std::string::npos; }
    void scan(std::initializer_list<uint8_t> codes) {
        for (uint8_t c : codes) sim::keyboard_queue_byte(m(), c, m().now());
        settle();
    }
};

TEST_F(Desktop, Explore) {
    start("WIN");
    std::cout << screen();
}

}  // namespace

namespace {
TEST_F(Desktop, ExploreExit) {
    start("WIN");
    sim::press_keys(m(), "alt+F4");
    settle();
    std::cout << "after alt+f4\n";
    sim::press_keys(m(), "Enter");
    settle();
    std::cout << "after enter " << pc.finished() << "\n";
}
}
