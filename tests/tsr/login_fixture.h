// The whole controller on a virtual PC: QM_TSR installed by its command line
// with a real user file and text file, and a foreground program that shows a
// screen, waits for keys and records every key it reads.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/harness.h"
#include "sim/video/screen.h"
#include "tsr/state.h"

namespace logintest {

constexpr char USER_FILE[] = "C:\\QM\\@QM$USER.DAT";
constexpr char TEXT_FILE[] = "C:\\QM\\@QM$OUT1.DAT";
constexpr char ACTIVE_FILE[] = "C:\\QM\\@QM$ADAT.DAT";

struct User {
    std::string name, password, settings;
};
// User records with the name and password scrambled as the user file keeps them.
std::string user_file(const std::vector<User>& users);

// The login texts 0 to 6 of these tests (each prompt 13 characters).
const std::map<int, std::string>& login_texts();
std::string text_file(const std::map<int, std::string>& texts);

// A settings file, section by section; every list section absent unless given.
struct Settings {
    uint16_t mode = 1;  // of every list section given: NEU, or DAZU (2)
    std::vector<std::pair<uint8_t, uint16_t>> filter;
    uint8_t hotkey_scan = 0;
    uint16_t hotkey_stat = 0;
    std::vector<uint16_t> after_login;
    std::vector<uint16_t> macro;
    struct Reassignment {
        uint8_t scan;
        uint16_t stat;
        std::vector<uint16_t> keys;
    };
    std::vector<Reassignment> reassign;
    std::string bytes() const;
};

// Key words of ASCII text as the BIOS makes them (scan code high, character low).
std::vector<uint16_t> key_words(const std::string& text);

struct Config {
    std::vector<User> users = {{"anna", "secret", "C:\\QM\\ANNA.EIN"}};
    bool text_file = true;
    std::map<std::string, Settings> settings = {{"C:\\QM\\ANNA.EIN", Settings{}}};
    std::string tail_extra;  // appended to QM_TSR's command line
};

class LoginPc {
public:
    explicit LoginPc(const Config& s = {});
    LoginPc(const LoginPc&) = delete;
    LoginPc& operator=(const LoginPc&) = delete;

    sim::Pc pc;
    sim::Machine& m() { return pc.machine(); }
    int install_code = -1;
    tsr::State& state();

    // QM_BYE: nobody logged in, keyboard locked.
    int log_off();
    // Starts APP: it sets `mode`, fills the screen (text modes: every cell its
    // own character and colour; graphics modes: a pattern of pixels), puts the
    // cursor at row 3, column 7, then reads keys until Esc: through the BIOS,
    // or through DOS (function 08h, which waits with InDOS set and issues INT 28h).
    void start_app(uint8_t mode = 3, bool through_dos = false);
    std::vector<uint16_t> keys_read;

    // Input, then virtual time until the machine waits for a key again.
    void press(uint8_t make);
    void type(const std::string& text);
    void settle();
    // A whole login: a key to open the window, then name and password, each ended by Enter.
    void login(const std::string& name, const std::string& password);

    bool window_open() { return sim::screen_contains(m(), "Name:"); }
    std::vector<sim::ScreenCell> cells() { return sim::screen_cells(m()); }
    std::string row(int r) { return sim::screen_row_text(m(), r); }
    // The characters of `n` text cells from (r, c), as bytes (text modes).
    std::string text_at(int r, int c, int n);
};

}  // namespace logintest
