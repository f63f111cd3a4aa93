/*
 * Carries out scenario lines against a running WineSession and reports each failure as a text,
 * with the empty string for success. run_line strips the prefix and comment, picks the command by
 * its first word and hands the rest to one method per command. run notes the program's name and
 * the length of the launcher's log, which expect errorlevel later uses to find that program's end.
 * The expectations poll until they hold or their time is up, so a script needs no wait before
 * them. The session must have been started before the first line that uses it.
 */
#include "app/lib/wine_script.h"

#include <cctype>
#include <chrono>
#include <istream>
#include <ostream>
#include <thread>

#include "app/lib/script_words.h"
#include "app/lib/x_session.h"
#include "sim/keyboard/input.h"
#include "sim/keyboard/keychord.h"

namespace app {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto EXPECT_LIMIT = 20s;  // for a program's end, a window's text or a file
// Must stay well above POLL, so that several looks in a row have to agree before the windows count
// as settled.
constexpr auto IDLE_QUIET = 800ms;
constexpr auto IDLE_LIMIT = 60s;
constexpr auto POLL = 100ms;

// The text must lie within one line; words that a window breaks over two lines are not found.
bool has_text(const std::vector<std::string>& lines, std::string_view text) {
    for (size_t i = 1; i < lines.size(); ++i)  // line 0 names the active window
        if (lines[i].find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// The result is compared with the names in the launcher's log, so both must be cut the same way.
// "C:\QM\abc.exe /x" gives the word "C:\QM\abc.exe", then "abc.exe", "abc" and at last "ABC".
std::string wine_program_name(std::string_view cmdline) {
    std::string_view rest = trim(cmdline);
    std::string_view word = first_word(rest);
    // The colon covers a path with a drive but no folder, as in "C:abc.exe".
    size_t cut = word.find_last_of("\\:");
    if (cut != std::string_view::npos) word = word.substr(cut + 1);
    word = word.substr(0, word.find('.'));
    std::string name(word.substr(0, 12));
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Lines that do not apply here count as held. The order of the checks matters: run, type and
// expect are handed their text before comments are cut off, since a '#' may belong to it.
std::string WineScriptRunner::run_line(std::string_view line) {
    std::string_view rest = trim(line);
    if (rest.empty() || rest[0] == '#') return {};
    // Where Wine and the Windows substitute differ, a line says for which it holds.
    if (rest.rfind("substitute:", 0) == 0) return {};
    if (rest.rfind("wine:", 0) == 0) rest = trim(rest.substr(5));
    std::string command = lower(first_word(rest));
    if (command == "run") return run(rest);
    if (command == "type") return type(rest);
    if (command == "expect") return expect(rest);
    rest = without_comment(rest);
    if (command == "key") return key(rest);
    if (command == "idle") return rest.empty() ? idle() : "idle takes nothing after it";
    if (command == "wait") {
        std::string number(first_word(rest));
        std::string unit = lower(rest);
        size_t digits = 0;
        while (digits < number.size() && std::isdigit(static_cast<unsigned char>(number[digits]))) ++digits;
        // Both spellings work: "wait 2 s" has its unit in the rest, while "wait 500ms" is a single
        // word, with three digits and the unit "ms" after them.
        if (unit.empty()) unit = lower(number.substr(digits));
        if (digits == 0) return "wait needs a number and a unit: ms or s";
        long n = std::stol(number.substr(0, digits));
        if (unit == "ms") std::this_thread::sleep_for(std::chrono::milliseconds(n));
        else if (unit == "s") std::this_thread::sleep_for(std::chrono::seconds(n));
        else return "unknown unit " + in_quotes(unit) + " (ms or s)";
        return {};
    }
    if (command == "screen") {
        std::vector<std::string> lines;
        if (std::string e = session_.screen(lines); !e.empty()) return e;
        for (const auto& l : lines) out_ << l << '\n';
        out_.flush();
        return {};
    }
    return "unknown command " + in_quotes(command) + " (in Wine: run, key, type, expect, wait, idle, screen)";
}

std::string WineScriptRunner::run(std::string_view cmdline) {
    if (trim(cmdline).empty()) return "run needs a program";
    // Taken before the command is sent: the launcher's lines about this run come after this count,
    // and those of an earlier run of the same program are left out.
    log_seen_ = session_.log().size();
    last_program_ = wine_program_name(cmdline);
    return session_.command("run " + std::string(trim(cmdline)));
}

// Later lines overwrite earlier ones: "started ABC" followed by "ended ABC 3" gives "ended" with
// code 3. With no line about the program the state is empty and code keeps the caller's value.
std::string WineScriptRunner::last_state(int& code) {
    std::vector<std::string> lines = session_.log();
    std::string state;
    for (size_t i = log_seen_; i < lines.size(); ++i) {
        std::string_view rest = lines[i];
        std::string word(first_word(rest));
        if (word != "started" && word != "failed" && word != "ended") continue;
        // first_word moves rest on with each call, so after the name only the code is left in it.
        if (std::string(first_word(rest)) != last_program_) continue;
        state = word;
        code = rest.empty() ? 0 : std::atoi(std::string(rest).c_str());
    }
    return state;
}

std::string WineScriptRunner::expect_errorlevel(std::string_view rest) {
    if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0]))) return "expect errorlevel needs a number";
    if (last_program_.empty()) return "expect errorlevel: no program was run";
    int want = std::stoi(std::string(rest)), code = 0;
    std::string state;
    // Ends early on a final state. When the time runs out, state is still "started" or empty,
    // which the check below the loop tells apart from an end.
    for (auto until = Clock::now() + EXPECT_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL)) {
        state = last_state(code);
        if (state == "ended" || state == "failed") break;
    }
    if (state == "started" || state.empty()) return "expect errorlevel " + std::string(rest) + ": " + last_program_ + " has not ended";
    // A failed start is compared as well, so "expect errorlevel 2" holds when the launcher reports
    // "failed" with 2.
    if (code != want)
        return "expect errorlevel " + std::string(rest) + ": " + last_program_ + (state == "failed" ? " did not start: " : " ended with ") +
               std::to_string(code);
    return {};
}

std::string WineScriptRunner::expect(std::string_view rest) {
    std::string what = lower(first_word(rest));
    // Comes before the comment is cut off, so that a '#' in the wanted text is kept.
    if (what == "screen" || what == "noscreen") return expect_screen(unquoted(rest), what == "screen");
    rest = without_comment(rest);
    if (what == "errorlevel") return expect_errorlevel(rest);
    if (what == "file" || what == "nofile") return expect_file(rest, what == "file");
    return "unknown expectation " + in_quotes(what) + " (screen, noscreen, errorlevel, file, nofile)";
}

std::string WineScriptRunner::expect_screen(std::string_view text, bool present) {
    std::string command = std::string("expect ") + (present ? "screen " : "noscreen ") + in_quotes(text);
    if (text.empty()) return command + ": no text given";
    std::vector<std::string> lines;
    // The first look is taken at once. noscreen holds at the first look that lacks the text, so it
    // does not notice a text that appears later; an idle before it lets the windows settle.
    for (auto until = Clock::now() + EXPECT_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL)) {
        if (std::string e = session_.screen(lines); !e.empty()) return command + ": " + e;
        if (has_text(lines, text) == present) return {};
    }
    std::string why = command + (present ? ": no window shows it" : ": a window shows it") + "; the windows show:";
    // These are the lines of the last look, with a bar in front so that leading blanks show.
    for (const auto& l : lines) why += "\n|" + l;
    return why;
}

// C:\A\B.TXT below the prefix's drive_c, each part matched without regard to case.
std::string WineScriptRunner::expect_file(std::string_view dos_path, bool present) {
    std::string command = std::string("expect ") + (present ? "file " : "nofile ") + std::string(dos_path);
    if (dos_path.size() < 3 || dos_path[1] != ':') return command + " needs a path on C:";
    // Without the drive, "C:\QM\A.TXT" becomes "\QM\A.TXT". It splits into an empty part, which is
    // skipped, then "qm" and "a.txt".
    std::string p(dos_path.substr(2));
    for (auto until = Clock::now() + EXPECT_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL)) {
        // Each try walks down from the root again, as folders may come and go between tries.
        fs::path at = session_.drive_c();
        std::string_view left = p;
        bool found = true;
        while (found && !left.empty()) {
            size_t cut = left.find('\\');
            std::string part = lower(left.substr(0, cut));
            left = cut == std::string_view::npos ? std::string_view() : left.substr(cut + 1);
            if (part.empty()) continue;
            found = false;
            std::error_code ec;
            // A folder that cannot be opened gives an empty listing, so the part counts as not
            // found. The listing was opened before at changes, so the loop goes on over the old
            // folder.
            for (const auto& e : fs::directory_iterator(at, ec))
                if (lower(e.path().filename().string()) == part) at = e.path(), found = true;
        }
        if (found == present) return {};
    }
    return command + ": the file " + (present ? "does not exist" : "exists");
}

std::string WineScriptRunner::type(std::string_view text) {
    std::vector<std::string> keys;
    // The whole text is turned into keys before the first is pressed, so a character without a key
    // leaves nothing half typed.
    if (std::string e = x_keys_for_text(text, keys); !e.empty()) return e;
    return session_.press(keys);
}

std::string WineScriptRunner::key(std::string_view chord_text) {
    if (chord_text.empty()) return "key needs a key, for example key alt+F4";
    std::string name;
    if (std::string e = x_key_for_chord(chord_text, name); !e.empty()) return e;
    return session_.press({name});
}

std::string WineScriptRunner::idle() {
    std::vector<std::string> seen, now;
    if (std::string e = session_.screen(seen); !e.empty()) return e;
    auto quiet_since = Clock::now();
    for (auto until = quiet_since + IDLE_LIMIT; Clock::now() < until; std::this_thread::sleep_for(POLL)) {
        if (std::string e = session_.screen(now); !e.empty()) return e;
        // The comparison takes in the first line too, so a change of the active window starts the
        // quiet time anew, just as changed text does.
        if (now != seen) seen = now, quiet_since = Clock::now();
        else if (Clock::now() - quiet_since >= IDLE_QUIET) return {};
    }
    return "the windows did not settle within 60 s";
}

int WineScriptRunner::run_script(std::istream& in, const std::string& name, std::ostream& err) {
    return run_lines(in, name, err, [this](std::string_view line) { return run_line(line); });
}

}  // namespace app
