#include "app/lib/dosbox_script.h"

#include <cctype>
#include <chrono>
#include <istream>
#include <ostream>
#include <thread>
#include <vector>

#include "app/lib/script_words.h"
#include "sim/keyboard/input.h"
#include "sim/keyboard/keychord.h"

namespace app {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto EXPECT_LIMIT = 10s;       // for a screen, file or exit code to come true
constexpr auto IDLE_QUIET = 800ms;       // no new screen for this long: the machine is idle
constexpr auto IDLE_LIMIT = 60s;
constexpr auto POLL = 50ms;


// The xdotool name of a chord: its keys joined with '+'.
std::string chord_name(const sim::KeyChord& chord) {
    std::string name;
    for (int i = 0; i < chord.count; ++i) {
        const sim::KeyCode& k = chord.keys[i];
        std::string one = k.special == sim::KeyCode::PAUSE ? "Pause"
                          : k.special == sim::KeyCode::PRINT_SCREEN ? "Print"
                                                                    : x_key_name(k.make, k.extended);
        if (one.empty()) return {};
        name += (name.empty() ? "" : "+") + one;
    }
    return name;
}

bool screen_has(const DosboxScreen& s, std::string_view text) {
    for (const auto& row : s.rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string DosboxScriptRunner::run_line(std::string_view line) {
    std::string_view rest = trim(line);
    if (rest.empty() || rest[0] == '#') return {};
    std::string command = lower(first_word(rest));
    if (command == "run") {
        if (std::string e = type(rest); !e.empty()) return e;
        if (std::string e = session_.press({"Return"}); !e.empty()) return e;
        return idle();
    }
    if (command == "type") return type(rest);
    if (command == "expect") return expect(rest);
    rest = without_comment(rest);
    if (command == "key") return key(rest);
    if (command == "make" || command == "break") return scan_codes(rest, command == "make");
    if (command == "wait") return wait(rest);
    if (command == "idle") return rest.empty() ? idle() : "idle takes nothing after it";
    if (command == "screen") {
        DosboxScreen s;
        if (!latest(s)) return "no screen";
        for (const auto& row : s.rows) out_ << row << '\n';
        out_.flush();
        return {};
    }
    return "unknown command " + in_quotes(command);
}

std::string DosboxScriptRunner::type(std::string_view text) {
    std::vector<std::string> keys;
    for (char c : text) {
        uint8_t make = 0;
        bool shift = false;
        if (!sim::key_for_char(c, make, shift)) return "cannot type " + in_quotes(text) + " (a character without a key)";
        keys.push_back((shift ? "shift+" : "") + x_key_name(make, false));
    }
    return session_.press(keys);
}

std::string DosboxScriptRunner::key(std::string_view chord_text) {
    if (chord_text.empty()) return "key needs a key, for example key alt+F7";
    sim::KeyChord chord;
    std::string error;
    if (sim::parse_key_spec(chord_text, chord, &error) != 0) return "bad key " + in_quotes(chord_text) + ": " + error;
    std::string name = chord_name(chord);
    if (name.empty()) return "no X key for " + in_quotes(chord_text);
    return session_.press({name});
}

std::string scan_code_keys(std::string_view hex, std::vector<std::string>& keys) {
    keys.clear();
    bool extended = false;
    for (std::string_view rest = hex; !rest.empty();) {
        std::string w(first_word(rest));
        unsigned long b = std::strtoul(w.c_str(), nullptr, 16);
        if (b == 0xE0) {
            extended = true;
            continue;
        }
        std::string name = x_key_name(uint8_t(b & 0x7F), extended);
        if (name.empty()) return "no X key for scan code " + w;
        keys.push_back(name);
        extended = false;
    }
    return {};
}

std::string DosboxScriptRunner::scan_codes(std::string_view hex, bool down) {
    std::vector<std::string> keys;
    if (std::string e = scan_code_keys(hex, keys); !e.empty()) return e;
    return session_.hold(keys, down);
}

std::string DosboxScriptRunner::wait(std::string_view amount) {
    std::string_view rest = amount;
    std::string number(first_word(rest));
    std::string unit = lower(rest);
    size_t digits = 0;
    while (digits < number.size() && std::isdigit(static_cast<unsigned char>(number[digits]))) ++digits;
    if (unit.empty()) unit = lower(number.substr(digits));
    if (digits == 0) return "wait needs a number and a unit: ms, s or ticks";
    long n = std::stol(number.substr(0, digits));
    std::chrono::milliseconds ms;
    if (unit == "ms") ms = std::chrono::milliseconds(n);
    else if (unit == "s") ms = std::chrono::seconds(n);
    else if (unit == "ticks" || unit == "tick") ms = std::chrono::milliseconds(n * 55);
    else return "unknown unit " + in_quotes(unit) + " (ms, s or ticks)";
    std::this_thread::sleep_for(ms);
    return {};
}

// Idle: the screen has not changed for a while.
std::string DosboxScriptRunner::idle() {
    DosboxScreen s;
    latest(s);
    unsigned seen = s.sequence;
    auto quiet_since = Clock::now(), until = quiet_since + IDLE_LIMIT;
    while (Clock::now() < until) {
        std::this_thread::sleep_for(POLL);
        if (latest(s) && s.sequence != seen) {
            seen = s.sequence;
            quiet_since = Clock::now();
        } else if (Clock::now() - quiet_since >= IDLE_QUIET) {
            return {};
        }
    }
    return "DOSBox did not become idle within 60 s";
}

bool DosboxScriptRunner::latest(DosboxScreen& s) const {
    for (int i = 0; i < 20; ++i) {
        if (session_.screen(s)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

std::string DosboxScriptRunner::expect(std::string_view rest) {
    std::string what = lower(first_word(rest));
    if (what == "screen" || what == "noscreen") return expect_screen(unquoted(rest), what == "screen");
    rest = without_comment(rest);
    if (what == "errorlevel") {
        if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0]))) return "expect errorlevel needs a number";
        int want = std::stoi(std::string(rest));
        DosboxScreen s;
        for (auto until = Clock::now() + EXPECT_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL))
            if (latest(s) && s.exit_code == want) return {};
        return "expect errorlevel " + std::string(rest) + ": it is " + std::to_string(s.exit_code);
    }
    if (what == "file" || what == "nofile") return expect_file(rest, what == "file");
    return "unknown expectation " + in_quotes(what) + " (screen, noscreen, errorlevel, file, nofile)";
}

std::string DosboxScriptRunner::expect_screen(std::string_view text, bool present) {
    std::string command = std::string("expect ") + (present ? "screen " : "noscreen ") + in_quotes(text);
    if (text.empty()) return command + ": no text given";
    DosboxScreen s;
    for (auto until = Clock::now() + EXPECT_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL))
        if (latest(s) && screen_has(s, text) == present) return {};
    std::string why = command + (present ? ": not on the screen" : ": on the screen") + "; the screen shows:";
    for (const auto& row : s.rows) why += "\n|" + std::string(trim(row).empty() ? "" : row);
    return why;
}

// C:\A\B.TXT in the drive folder, each part matched without regard to case.
fs::path DosboxScriptRunner::host_path(std::string_view dos_path) const {
    std::string p(dos_path);
    if (p.size() >= 2 && p[1] == ':') p = p.substr(2);
    fs::path at = drive_;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('\\', start);
        std::string part = lower(p.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!part.empty()) {
            fs::path next = at / part;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(at, ec))
                if (lower(e.path().filename().string()) == part) next = e.path();
            at = next;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return at;
}

std::string DosboxScriptRunner::expect_file(std::string_view dos_path, bool present) {
    std::string command = std::string("expect ") + (present ? "file " : "nofile ") + std::string(dos_path);
    if (dos_path.empty()) return command + " needs a DOS path";
    for (auto until = Clock::now() + EXPECT_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL)) {
        std::error_code ec;
        if (fs::exists(host_path(dos_path), ec) == present) return {};
    }
    return command + ": the file " + (present ? "does not exist" : "exists");
}

int DosboxScriptRunner::run_script(std::istream& in, const std::string& name, std::ostream& err) {
    return run_lines(in, name, err, [this](std::string_view line) { return run_line(line); });
}

}  // namespace app
