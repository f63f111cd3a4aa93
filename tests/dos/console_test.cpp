// The console: output through the video BIOS, character and line input from
// the keyboard BIOS, and the DOS-idle interrupt while a program waits.
#include "sim/keyboard/keyboard.h"
#include "tests/dos/dos_test.h"

using namespace sim;
using namespace dostest;

namespace {

constexpr uint16_t KEY_F1 = 0x3B00, KEY_ENTER = 0x1C0D, KEY_ESC = 0x011B, KEY_BS = 0x0E08;

// What reached the video BIOS teletype.
std::string& screen() {
    static std::string s;
    return s;
}

void record_teletype(pc::Regs& r) {
    if (r.ah() == 0x0E) screen() += char(r.al());
}

// Records the teletype and serves scripted keys on a fresh machine.
void prepare(Pc& pc) {
    screen().clear();
    ScriptedKeyboard::install(pc.machine());
    pc.machine().set_vector(0x10, pc.machine().add_system_entry(BIOS_SEG, &record_teletype));
}

// Starts `body`, lets it wait, types `keys`, and runs it to its end.
int run_typing(Pc& pc, std::function<int()> body, const std::vector<uint16_t>& keys) {
    pc.add_program("T", std::move(body));
    pc.start("T");
    for (uint16_t k : keys) ScriptedKeyboard::keys().push_back(k);
    pc.run_until_idle();
    return pc.finished() ? pc.exit_code() : -1;
}

struct Console : ::testing::Test {
    Pc pc;
    void SetUp() override { prepare(pc); }
    int run_typing(std::function<int()> body, const std::vector<uint16_t>& keys) {
        return ::run_typing(pc, std::move(body), keys);
    }
};

std::vector<uint16_t> keys_of(const std::string& text) {
    std::vector<uint16_t> out;
    for (char c : text) out.push_back(c == '\r' ? KEY_ENTER : uint8_t(c));
    return out;
}

}  // namespace

TEST_F(Console, OutputReachesTheTeletypeAndTheCapture) {
    run_body(pc, [] {
        pc::dos_write_char('A');
        pc::dos_write_string_dollar("\tB$ignored");
        uint16_t done = 0;
        pc::dos_write(pc::STDOUT, "C\r\n", 3, done);
        pc::dos_write(pc::STDERR, "E", 1, done);
        return 0;
    });
    EXPECT_EQ(pc.dos().captured_output, "A\tBC\r\nE");
    EXPECT_EQ(screen(), "A       BC\r\nE");  // DOS expands the tab to the next stop
}

TEST_F(Console, CharacterInputWithAndWithoutEcho) {
    std::vector<int> got;
    int code = run_typing(
        [&] {
            got.push_back(pc::dos_read_char_echo());  // 01h
            got.push_back(pc::dos_read_char());       // 08h
            got.push_back(pc::dos_read_char_raw());   // 07h
            got.push_back(pc::dos_read_char());       // an extended key: 0, then its scan code
            got.push_back(pc::dos_read_char());
            return 0;
        },
        {'x', 'y', 'z', KEY_F1});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(got, (std::vector<int>{'x', 'y', 'z', 0, 0x3B}));
    EXPECT_EQ(pc.dos().captured_output, "x");
}

struct LineCase {
    const char* what;
    uint16_t capacity;
    std::vector<uint16_t> keys;
    std::string line;
    std::string echo;
};

TEST(ConsoleLines, BufferedLineInputEdits) {
    const LineCase cases[] = {
        {"plain", 20, keys_of("hello\r"), "hello", "hello\r"},
        {"backspace", 20, {'a', 'b', 'c', KEY_BS, 'd', KEY_ENTER}, "abd", "abc\b \bd\r"},
        {"backspace on empty", 20, {KEY_BS, 'a', KEY_ENTER}, "a", "a\r"},
        {"escape starts anew", 20, {'x', 'y', KEY_ESC, 'o', 'k', KEY_ENTER}, "ok", "xy\\\r\nok\r"},
        {"full buffer beeps", 4, keys_of("abcde\r"), "abc", "abc\a\a\r"},
        {"control characters", 20, {0x01, KEY_BS, 'q', KEY_ENTER}, "q", "^A\b \b\b \bq\r"},
        {"editing keys without a line before", 20, {'a', KEY_F1, 'b', KEY_ENTER}, "ab", "ab\r"},
        {"ctrl+c gives the line up", 20, {'a', 'b', 0x2E03, 'c', KEY_ENTER}, "", "ab^C\r\n"},
        {"ctrl+break gives the line up", 20, {'a', 0x0000, 'c', KEY_ENTER}, "", "a^C\r\n"},
    };
    for (const LineCase& c : cases) {
        Pc fresh;
        prepare(fresh);
        std::string line;
        ::run_typing(
            fresh,
            [&] {
                char buf[256];
                pc::dos_read_line(buf, c.capacity);
                line = buf;
                return 0;
            },
            c.keys);
        EXPECT_EQ(line, c.line) << c.what;
        EXPECT_EQ(fresh.dos().captured_output, c.echo) << c.what;
    }
}

// The line entered last is the template: F1 copies one character of it, F3
// the rest. Up and Down step through the lines entered before; Right does
// nothing to the line.
TEST(ConsoleLines, TemplateAndHistoryRecallLinesEnteredBefore) {
    constexpr uint16_t F1 = 0x3B00, F3 = 0x3D00, UP = 0x4800, DOWN = 0x5000, RIGHT = 0x4D00;
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;  // after "first" and "second" were entered
        std::string line;
    };
    const Case cases[] = {
        {"F3 copies the rest of the template", {F3, KEY_ENTER}, "second"},
        {"F1 copies one character", {F1, RIGHT, F1, 'x', F3, KEY_ENTER}, "sexond"},
        {"F3 past the template adds nothing", {'s', 'e', 'c', 'o', 'n', 'd', '!', F3, KEY_ENTER}, "second!"},
        {"Up recalls the last line", {UP, KEY_ENTER}, "second"},
        {"Up twice the line before", {UP, UP, UP, KEY_ENTER}, "first"},
        {"Down steps back", {UP, UP, DOWN, '+', KEY_ENTER}, "second+"},
        {"recalled lines can be edited", {UP, KEY_BS, KEY_BS, KEY_ENTER}, "seco"},
    };
    for (const Case& c : cases) {
        Pc fresh;
        prepare(fresh);
        std::vector<uint16_t> keys = keys_of("first\rsecond\r");
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        std::string line;
        ::run_typing(
            fresh,
            [&] {
                char buf[64];
                for (int i = 0; i < 3; ++i) pc::dos_read_line(buf, sizeof buf);
                line = buf;
                return 0;
            },
            keys);
        EXPECT_EQ(line, c.line) << c.what;
    }
}

TEST_F(Console, LineInputStoresCountAndCarriageReturn) {
    uint8_t count = 0, after = 0;
    run_typing(
        [&] {
            pc::FarPtr buf{SCRATCH, SCRATCH_SEG};
            pc::pokeb(buf.seg, buf.off, 10);
            pc::Regs r{};
            r.ds = buf.seg;
            r.dx = buf.off;
            dos_ax(0x0A00, r);
            count = pc::peekb(buf.seg, uint16_t(buf.off + 1));
            after = pc::peekb(buf.seg, uint16_t(buf.off + 2 + count));
            return 0;
        },
        keys_of("abc\r"));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(after, '\r');
}

TEST_F(Console, ReadingStandardInputDeliversALineInPieces) {
    std::vector<std::string> got;
    run_typing(
        [&] {
            got.push_back(read_all(pc::STDIN, 1));
            got.push_back(read_all(pc::STDIN, 100));  // the rest of the same line
            got.push_back(read_all(pc::STDIN, 100));  // a new line
            got.push_back(read_all(pc::STDIN, 100));  // ^Z: end of file
            return 0;
        },
        {'h', 'i', KEY_ENTER, 'o', 'k', KEY_ENTER, 0x2C1A, KEY_ENTER});
    EXPECT_EQ(got, (std::vector<std::string>{"h", "i\r\n", "ok\r\n", ""}));
    EXPECT_EQ(pc.dos().captured_output, "hi\r\nok\r\n^Z\r\n");
}

TEST_F(Console, PollingFunctionsReturnAtOnce) {
    std::vector<int> got;
    ScriptedKeyboard::keys().push_back('k');
    run_body(pc, [&] {
        uint8_t c = 0;
        got.push_back(pc::dos_input_ready());
        got.push_back(pc::dos_direct_input(c));
        got.push_back(c);
        got.push_back(pc::dos_input_ready());
        got.push_back(pc::dos_direct_input(c));
        pc::Regs r{};
        r.dx = 'o';
        dos_ax(0x0600, r);  // 06h with DL below FFh writes it
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{1, 1, 'k', 0, 0}));
    EXPECT_EQ(pc.dos().captured_output, "o");
}

TEST_F(Console, FlushThenReadDropsWhatWasTypedBefore) {
    ScriptedKeyboard::type("old");
    int code = run_typing(
        [] {
            pc::Regs r = dos_ax(0x0C08);
            return r.al();
        },
        {'n'});
    EXPECT_EQ(code, 'n');
}

TEST_F(Console, WaitingForAKeyIssuesTheDosIdleInterrupt) {
    static int idle_calls;
    static uint8_t indos_in_idle;
    static pc::FarPtr previous, indos;
    idle_calls = 0, indos_in_idle = 0;
    pc.add_program("T", [] {
        indos = pc::dos_indos_flag();
        previous = pc::dos_get_vector(0x28);
        pc::dos_set_vector(0x28, pc::make_entry([](pc::Regs& r) {
            ++idle_calls;
            indos_in_idle = pc::peekb(indos.seg, indos.off);
            pc::jump_to(previous, r);
        }));
        int c = pc::dos_read_char();
        pc::dos_set_vector(0x28, previous);
        return c;
    });
    pc.start("T");
    ASSERT_FALSE(pc.finished());
    int while_waiting = idle_calls;
    pc.advance(SECOND);
    EXPECT_GT(while_waiting, 0);
    EXPECT_GT(idle_calls, while_waiting);  // again and again while time passes
    EXPECT_EQ(indos_in_idle, 1);           // inside the DOS call, as a resident program expects
    ScriptedKeyboard::type("q");
    pc.run_until_idle();
    EXPECT_TRUE(pc.finished());
    EXPECT_EQ(pc.exit_code(), 'q');
}

TEST_F(Console, WaitingProgramMakesTheMachineIdle) {
    pc.add_program("T", [] { return int(pc::dos_read_char()); });
    pc.start("T");
    EXPECT_TRUE(pc.machine().is_idle());
    EXPECT_FALSE(pc.finished());
}

TEST(ConsoleKeyboard, ReadsTypedKeysThroughTheKeyboardBios) {
    Pc pc;
    std::string line;
    int first = 0;
    pc.add_program("T", [&] {
        first = pc::dos_read_char();
        char buf[16];
        pc::dos_read_line(buf, sizeof buf);
        line = buf;
        return 0;
    });
    pc.start("T");
    ASSERT_FALSE(pc.finished());
    Clock at = pc.machine().now();
    for (uint8_t make : {0x1E, 0x30, 0x2E, 0x1C}) {  // a, b, c, Enter
        keyboard_queue_byte(pc.machine(), make, at += ms_to_clocks(50));
        keyboard_queue_byte(pc.machine(), uint8_t(make | 0x80), at += ms_to_clocks(50));
    }
    pc.run_until_idle();
    EXPECT_TRUE(pc.finished());
    EXPECT_EQ(first, 'a');
    EXPECT_EQ(line, "bc");
}

// Every console input call that waits for a key issues INT 28h while it waits,
// with InDOS set, and then takes the key.
struct WaitingCall {
    const char* what;
    uint16_t ax;
};

class ConsoleWaits : public ::testing::TestWithParam<WaitingCall> {};

TEST_P(ConsoleWaits, IssueTheDosIdleInterrupt) {
    static int idle_calls;
    static uint8_t indos_in_idle;
    static pc::FarPtr previous, indos;
    idle_calls = 0, indos_in_idle = 0;
    Pc pc;
    prepare(pc);
    uint16_t ax = GetParam().ax;
    pc.add_program("T", [ax] {
        indos = pc::dos_indos_flag();
        previous = pc::dos_get_vector(0x28);
        pc::dos_set_vector(0x28, pc::make_entry([](pc::Regs& r) {
            ++idle_calls;
            indos_in_idle = pc::peekb(indos.seg, indos.off);
            pc::jump_to(previous, r);
        }));
        pc::pokeb(SCRATCH_SEG, SCRATCH, 8);  // line buffer of 0Ah: room for 8
        pc::Regs r{};
        r.ax = ax;
        r.bx = 0;  // 3Fh: standard input
        r.cx = 8;
        r.ds = SCRATCH_SEG;
        r.dx = SCRATCH;
        dos(r);
        pc::dos_set_vector(0x28, previous);
        return 0;
    });
    pc.start("T");
    ASSERT_FALSE(pc.finished()) << GetParam().what;
    pc.advance(SECOND);
    EXPECT_GT(idle_calls, 1) << GetParam().what;
    EXPECT_EQ(indos_in_idle, 1) << GetParam().what;
    ScriptedKeyboard::type("q\r");
    pc.run_until_idle();
    EXPECT_TRUE(pc.finished()) << GetParam().what;
}

const WaitingCall WAITING_CALLS[] = {
    {"01h read with echo", 0x0100},
    {"07h raw read", 0x0700},
    {"08h read without echo", 0x0800},
    {"0Ah line input", 0x0A00},
    {"0Ch flush then 01h", 0x0C01},
    {"0Ch flush then 0Ah", 0x0C0A},
    {"3Fh read of standard input", 0x3F00},
};

void PrintTo(const WaitingCall& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(Input, ConsoleWaits, ::testing::ValuesIn(WAITING_CALLS));
