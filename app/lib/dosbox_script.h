// Scenario scripts (the language of qmpc --script) run on real DOS programs in
// DOSBox. Time is the PC's own there (its BIOS ticks, as SCRDUMP reports
// them): `wait` lasts that long of it, and expectations about the screen, files
// and ERRORLEVEL are given ten seconds of it to come true, so a busy host only
// makes a script take longer.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/dosbox_session.h"

namespace app {

// The X key names of the scan codes of a make or break line ("E0 48 1E": an
// E0 prefix belongs to the code after it only); "" or why one has no X key.
std::string scan_code_keys(std::string_view hex, std::vector<std::string>& keys);

class DosboxScriptRunner {
public:
    DosboxScriptRunner(DosboxSession& session, std::filesystem::path drive, std::ostream& out)
        : session_(session), drive_(std::move(drive)), out_(out) {}

    // Runs one line: "" when it held (or was blank or a comment), else why not.
    std::string run_line(std::string_view line);
    // Every line of `in`; stops at the first that fails ("NAME:LINE: why" to `err`). 0 or 1.
    int run_script(std::istream& in, const std::string& name, std::ostream& err);

private:
    std::string type(std::string_view text);
    std::string key(std::string_view chord_text);
    std::string scan_codes(std::string_view hex, bool down);
    std::string wait(std::string_view amount);
    std::string idle();
    std::string poll(uint32_t limit, const std::function<bool(const DosboxScreen&)>& done, DosboxScreen& s);
    std::string wait_ticks(uint32_t ticks);
    std::string press_paced(const std::vector<std::string>& keys);
    std::string expect(std::string_view rest);
    std::string expect_screen(std::string_view text, bool present);
    std::string expect_file(std::string_view dos_path, bool present);
    std::filesystem::path host_path(std::string_view dos_path) const;
    bool latest(DosboxScreen& s) const;

    DosboxSession& session_;
    std::filesystem::path drive_;
    std::ostream& out_;
};

}  // namespace app
