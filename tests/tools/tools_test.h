// A virtual PC with the system's tools installed in C:\QM (on PATH), stand-ins
// for the programs the launchers start, and a fake driver-API controller.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pc/types.h"
#include "sim/harness.h"

namespace tsr {
struct State;
}

namespace toolstest {

constexpr char TEXT_FILE[] = "C:\\QM\\@QM$OUT1.DAT";
constexpr char USER_FILE[] = "C:\\QM\\@QM$USER.DAT";
constexpr char ADAT_FILE[] = "C:\\QM\\@QM$ADAT.DAT";

// A text file with the given texts, ending with the last of them; the records
// between them are empty.
std::string text_file(const std::map<int, std::string>& texts);
// Texts `first` to `last`, each "T<number>".
std::map<int, std::string> numbered_texts(int first, int last);
// What Ausgabe prints for a text, as it reaches the console.
std::string printed(const std::string& text);
// The BIOS key words that typing `text` on a US keyboard gives.
std::vector<uint16_t> key_words(const std::string& text);
// A string with each "\n" as the console receives it ("\r\n").
std::string crlf(const std::string& text);

// A program the launchers start in place of the real one: it records its
// arguments and ends with `exit_code`.
struct StandIn {
    int exit_code = 0;
    int runs = 0;
    std::vector<std::string> args;
};

class ToolPc {
public:
    ToolPc();
    sim::Pc pc;
    sim::Machine& m() { return pc.machine(); }

    // Runs a command line and returns its exit code; output() is what it printed.
    int run(const std::string& command_line);
    std::string output() const { return output_; }

    void put_texts(const std::map<int, std::string>& texts) { pc.put_file(TEXT_FILE, text_file(texts)); }
    // Installs a stand-in as C:\QM\<file>.EXE (QM_TSR, QM_DIALO).
    StandIn& stand_in(const std::string& file);
    // Installs the real controller as C:\QM\QM_TSR.EXE and starts it resident.
    int install_controller(const std::string& user_file = USER_FILE);

    // Runs `body` as a test program.
    void in_dos(std::function<void()> body);
    // Words in the BIOS keyboard buffer.
    int bios_buffer_words();

private:
    std::map<std::string, StandIn> stand_ins_;
    std::string output_;
};

// The resident controller's record, read as memory; null when none is resident.
tsr::State* resident_state(sim::Pc& pc);

// A driver-API controller answering INT 15h in front of whatever is there:
// it records each call and answers it as the test says.
struct ApiCall {
    uint8_t fkt;
    uint16_t dx;
    uint16_t di = 0;  // the second argument
};
struct Answer {
    uint8_t status = 0x01;  // ORed into CH
    std::optional<uint16_t> dx;
};
class FakeController {
public:
    explicit FakeController(sim::Machine& machine);
    ~FakeController();
    std::map<uint8_t, Answer> answers;  // by function; the rest get status 01h
    std::vector<ApiCall> calls;
    std::vector<uint8_t> functions() const;

    sim::Machine& m;
    pc::FarPtr previous;
};

}  // namespace toolstest
