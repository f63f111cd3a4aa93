/*
 * Carries out scenario script lines as key presses, waits and checks on a running DOSBox session.
 * run_line picks a handler by the first word; typed keys go through press_paced to the session,
 * while expectations, idle and the longer waits rest on poll, which rereads the screen until a
 * condition holds or enough BIOS ticks have passed. Results travel as strings: empty means
 * success, other text is the reason for failure, and the first such reason ends the line.
 */
#include "app/lib/dosbox_script.h"

#include <cctype>
#include <algorithm>
#include <chrono>
#include <functional>
#include <istream>
#include <ostream>
#include <thread>
#include <vector>

#include "app/lib/script_words.h"
#include "app/lib/x_session.h"
#include "sim/keyboard/input.h"
#include "sim/keyboard/keychord.h"

namespace app {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Waits are measured by the PC's clock (the BIOS ticks SCRDUMP reports), so
// that they hold on a busy host, where DOSBox runs slower than real time.
constexpr double TICKS_PER_SECOND = 1193182.0 / 65536.0;
// The BIOS count goes up to 0x1800AF and starts again from 0 at midnight.
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;
constexpr uint32_t EXPECT_TICKS = 182;   // 10 s of the PC's time for a screen, file or exit code to come true
constexpr uint32_t IDLE_TICKS = 15;      // the screen unchanged this long (and IDLE_QUIET): the machine is idle
// At full speed 15 ticks last about 824 ms, so both idle limits are reached at nearly the same
// moment.
constexpr auto IDLE_QUIET = 800ms;
constexpr uint32_t IDLE_LIMIT_TICKS = 1092;  // 60 s
constexpr uint32_t TYPED_TICKS = 2;      // the PC's time a few typed keys are given before the next ones
constexpr size_t KEYS_AT_ONCE = 4;       // DOSBox's keyboard buffer takes 16 keys; stay well within it
constexpr auto STUCK_LIMIT = 60s;        // the PC's clock standing still this long: DOSBox hangs
constexpr auto POLL = 50ms;

// A smaller `to` is read as one passage through midnight: from 0x1800A0 to 5 gives 5 + 0x1800B0 -
// 0x1800A0 = 21 ticks. Spans of a day or longer cannot be told from short ones.
uint32_t ticks_between(uint32_t from, uint32_t to) { return to >= from ? to - from : to + TICKS_PER_DAY - from; }


// Looks at one row at a time, so text that wraps onto the next row is not found.
bool screen_has(const DosboxScreen& s, std::string_view text) {
    for (const auto& row : s.rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string DosboxScriptRunner::run_line(std::string_view line) {
    std::string_view rest = trim(line);
    if (rest.empty() || rest[0] == '#') return {};
    // first_word takes the command off the front of `rest`, which leaves the handlers just the
    // arguments.
    std::string command = lower(first_word(rest));
    if (command == "run") {
        if (std::string e = type(rest); !e.empty()) return e;
        if (std::string e = press_paced({"Return"}); !e.empty()) return e;
        return idle();
    }
    if (command == "type") return type(rest);
    if (command == "expect") return expect(rest);
    // Trailing comments are cut only from here on. The commands handled above carry literal text,
    // in which a comment mark has to survive; expect does its own cutting once it knows that no
    // screen text is involved.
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

// The whole text is converted before the first key is pressed, so a failed conversion leaves
// nothing half typed.
std::string DosboxScriptRunner::type(std::string_view text) {
    std::vector<std::string> keys;
    if (std::string e = x_keys_for_text(text, keys); !e.empty()) return e;
    return press_paced(keys);
}

// A few keys at a time, each group given some of the PC's time, so that a
// DOSBox that runs slow never finds more keys waiting than it holds.
std::string DosboxScriptRunner::press_paced(const std::vector<std::string>& keys) {
    for (size_t at = 0; at < keys.size(); at += KEYS_AT_ONCE) {
        // Ten keys go out as groups of 4, 4 and 2; std::min keeps the last group inside the
        // vector.
        std::vector<std::string> some(keys.begin() + long(at), keys.begin() + long(std::min(keys.size(), at + KEYS_AT_ONCE)));
        if (std::string e = session_.press(some); !e.empty()) return e;
        if (std::string e = wait_ticks(TYPED_TICKS); !e.empty()) return e;
    }
    return {};
}

std::string DosboxScriptRunner::key(std::string_view chord_text) {
    if (chord_text.empty()) return "key needs a key, for example key alt+F7";
    std::string name;
    if (std::string e = x_key_for_chord(chord_text, name); !e.empty()) return e;
    return press_paced({name});
}

// For "E0 48 1E" the prefix only sets `extended`, 48 is looked up as an extended key and clears
// the flag, and 1E is looked up as a plain one.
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
        // Bit 7 marks a release in a scan code. It is masked off, so 1E and 9E name the same key;
        // the direction comes from the command word, make or break.
        std::string name = x_key_name(uint8_t(b & 0x7F), extended);
        if (name.empty()) return "no X key for scan code " + w;
        keys.push_back(name);
        extended = false;
    }
    return {};
}

// Names are resolved before anything is sent, so a bad code presses no key. The session sends one
// direction only: a key put down by make stays down until a break names it.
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
    // "500 ms" leaves the unit in `rest`; for "500ms" it is still attached to the number and is
    // taken from behind the digits.
    if (unit.empty()) unit = lower(number.substr(digits));
    if (digits == 0) return "wait needs a number and a unit: ms, s or ticks";
    long n = std::stol(number.substr(0, digits));
    std::chrono::milliseconds ms;
    if (unit == "ms") ms = std::chrono::milliseconds(n);
    else if (unit == "s") ms = std::chrono::seconds(n);
    else if (unit == "ticks" || unit == "tick") ms = std::chrono::milliseconds(n * 55);
    else return "unknown unit " + in_quotes(unit) + " (ms, s or ticks)";
    // Rounds to the nearest tick: 500 ms is 9.1 ticks and becomes 9, and 18 ticks, turned into 990
    // ms above, come back as 18.
    uint32_t ticks = uint32_t(double(ms.count()) * TICKS_PER_SECOND / 1000.0 + 0.5);
    // A tick lasts about 55 ms, so waits under roughly 82 ms end up here, a wait of one tick among
    // them.
    if (ticks < 2) {  // below the clock's grain: our time
        std::this_thread::sleep_for(ms);
        return {};
    }
    return wait_ticks(ticks);
}

// Polls the screen until `done` holds for it or `limit` ticks of the PC's
// time have passed; false then, or when the PC's clock stood still.
std::string DosboxScriptRunner::poll(uint32_t limit, const std::function<bool(const DosboxScreen&)>& done,
                                     DosboxScreen& s) {
    if (!latest(s)) return "no screen";
    uint32_t start = s.ticks, last = s.ticks;
    auto moved = Clock::now();
    for (;;) {
        // The condition is tested before the limit, so a screen that meets it on the last tick
        // still counts and even a limit of 0 gets one test.
        if (done(s)) return {};
        if (ticks_between(start, s.ticks) >= limit) return "timed out";
        std::this_thread::sleep_for(POLL);
        if (!latest(s)) continue;
        // Each new tick value restarts the host timer. A slow DOSBox is therefore not reported as
        // hung while its clock still moves.
        if (s.ticks != last) {
            last = s.ticks;
            moved = Clock::now();
        } else if (Clock::now() - moved > STUCK_LIMIT) {
            return "the PC's clock stood still for 60 s: DOSBox hangs";
        }
    }
}

std::string DosboxScriptRunner::wait_ticks(uint32_t ticks) {
    DosboxScreen s;
    uint32_t start = 0;
    bool first = true;
    // The condition and poll's limit measure the same span from the same first screen, so running
    // out of time here means that the wait is complete. That is why "timed out" becomes success
    // below, while other errors are passed on.
    std::string e = poll(ticks, [&](const DosboxScreen& now) {
        if (first) start = now.ticks, first = false;
        return ticks_between(start, now.ticks) >= ticks;
    }, s);
    return e == "timed out" ? "" : e;
}

// Idle: the screen has not changed for a while of the PC's time and of ours.
std::string DosboxScriptRunner::idle() {
    DosboxScreen s;
    std::vector<std::string> seen;
    // Real exit codes are 0 to 255 and a screen has at least one row, so the first screen counts
    // as a change and starts both timers.
    int seen_exit = -1;
    uint32_t since = 0;
    auto quiet_since = Clock::now();
    std::string e = poll(IDLE_LIMIT_TICKS, [&](const DosboxScreen& now) {
        // A new exit code restarts the quiet period even when the picture looks the same.
        if (now.rows != seen || now.exit_code != seen_exit) {
            seen = now.rows;
            seen_exit = now.exit_code;
            since = now.ticks;
            quiet_since = Clock::now();
            return false;
        }
        // Both clocks must agree. At half speed the 15 ticks alone take about 1.6 s; if the tick
        // count jumps ahead, the 800 ms of host time still have to pass.
        return ticks_between(since, now.ticks) >= IDLE_TICKS && Clock::now() - quiet_since >= IDLE_QUIET;
    }, s);
    if (e == "timed out") return "DOSBox did not become idle within 60 s of its time";
    return e;
}

// Tries for about 200 ms, because a read that catches the screen file half written is refused by
// the session and succeeds a moment later.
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
        // The code is that of the last program that ended, so the check holds at once if an
        // earlier program already left `want` behind.
        std::string e = poll(EXPECT_TICKS, [want](const DosboxScreen& now) { return now.exit_code == want; }, s);
        if (e.empty()) return {};
        return "expect errorlevel " + std::string(rest) + ": it is " + std::to_string(s.exit_code) +
               (e == "timed out" ? "" : " (" + e + ")");
    }
    if (what == "file" || what == "nofile") return expect_file(rest, what == "file");
    return "unknown expectation " + in_quotes(what) + " (screen, noscreen, errorlevel, file, nofile)";
}

std::string DosboxScriptRunner::expect_screen(std::string_view text, bool present) {
    std::string command = std::string("expect ") + (present ? "screen " : "noscreen ") + in_quotes(text);
    if (text.empty()) return command + ": no text given";
    DosboxScreen s;
    // For noscreen the first screen without the text is enough; text that appears later goes
    // unnoticed. After a failure `s` holds the last screen polled, which the message prints.
    std::string e = poll(EXPECT_TICKS, [&](const DosboxScreen& now) { return screen_has(now, text) == present; }, s);
    if (e.empty()) return {};
    std::string why = command + (present ? ": not on the screen" : ": on the screen") +
                      (e == "timed out" ? "" : " (" + e + ")") + "; the screen shows:";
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
        // "C:\A\B.TXT" has lost its drive letter by now and splits into "", "a" and "b.txt". Empty
        // parts, from a leading or doubled backslash, are skipped.
        std::string part = lower(p.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!part.empty()) {
            // Without a match the lower-case name stands, so a missing file yields a path that
            // does not exist instead of an error. The error_code keeps the iterator from throwing
            // when `at` is not a directory.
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
    DosboxScreen s;
    // poll serves only as the timer here; the screen is ignored. The path is resolved afresh each
    // time, since the file may turn up during the wait in any letter case.
    std::string e = poll(EXPECT_TICKS, [&](const DosboxScreen&) {
        std::error_code ec;
        return fs::exists(host_path(dos_path), ec) == present;
    }, s);
    if (e.empty()) return {};
    return command + ": the file " + (present ? "does not exist" : "exists") + (e == "timed out" ? "" : " (" + e + ")");
}

int DosboxScriptRunner::run_script(std::istream& in, const std::string& name, std::ostream& err) {
    return run_lines(in, name, err, [this](std::string_view line) { return run_line(line); });
}

}  // namespace app
