// The popup's window primitives and the timed line input, run as a DOS
// program on the virtual PC with keys typed at chosen virtual times.
#include <gtest/gtest.h>

#include <string>

#include "pc/bios.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"
#include "sim/video/screen.h"
#include "tsr/window.h"
#include "up/to_read.h"

namespace {

constexpr uint8_t ROW = 5, COL = 10, ATTR = 0x1E, PAGE = 0;
constexpr uint8_t F1 = 0x3B, BACKSPACE = 0x0E;
constexpr sim::Clock S = sim::SECOND;

struct Read {
    int16_t length = -1;
    std::string text;
    sim::Clock took = 0;  // virtual time TO_read ran
    int left_in_buffer = -1;
};

// A screen row of 'x' in attribute 07h, then TO_read at (ROW, COL). `input`
// queues keys, times relative to the start of the input.
class Primitives {
public:
    sim::Pc pc;
    sim::Machine& m() { return pc.machine(); }

    Read read(int16_t timeout, int16_t maximum, char mode, const std::function<void(sim::Clock start)>& input) {
        Read result;
        pc.add_program("READ", [&] {
            pc::bios_set_mode(3);
            pc::bios_set_cursor(PAGE, ROW, 0);
            pc::bios_write_cells(PAGE, 'x', 0x07, 80);
            sim::Clock start = m().now();
            input(start);
            char buf[32] = {};
            result.length = up::TO_read(timeout, buf, maximum, ROW, COL, ATTR, PAGE, mode);
            result.took = m().now() - start;
            result.text.assign(buf, size_t(result.length > 0 ? result.length : 0));
            uint16_t key;
            result.left_in_buffer = pc::bios_key_ready(key) ? 1 : 0;
            return 0;
        });
        EXPECT_EQ(pc.run("READ", 120 * S), 0);
        return result;
    }

    std::string row_chars(int from, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char(sim::screen_cell(m(), ROW, from + i).ch);
        return s;
    }

    // Runs `body` as a program on a cleared 80-column screen.
    void in_program(const std::function<void()>& body) {
        pc.add_program("PRIM", [&] {
            pc::bios_set_mode(3);
            body();
            return 0;
        });
        EXPECT_EQ(pc.run("PRIM"), 0);
    }
};

TEST(ToRead, KeysNineSecondsApartNeverTimeOut) {
    Primitives t;
    Read r = t.read(10, 20, up::TO_ECHO, [&](sim::Clock start) {
        for (int i = 0; i < 4; ++i) sim::type_text(t.m(), std::string(1, char('a' + i)), start + sim::Clock(9 * i + 9) * S);
        sim::type_text(t.m(), "\r", start + 45 * S);
    });
    EXPECT_EQ(r.length, 4);
    EXPECT_EQ(r.text, "abcd");
    EXPECT_EQ(t.row_chars(COL, 5), "abcdx");
    EXPECT_EQ(sim::screen_cell(t.m(), ROW, COL).attr, ATTR);
}

TEST(ToRead, TenSecondsWithoutAKeyEndTheInputEvenAfterCharacters) {
    Primitives t;
    Read r = t.read(10, 20, up::TO_ECHO, [&](sim::Clock start) { sim::type_text(t.m(), "ab", start + 3 * S); });
    EXPECT_EQ(r.length, 0);
    // The pause counts from the last key and is never cut short: at most two ticks more.
    EXPECT_GE(r.took, 13 * S);
    EXPECT_LE(r.took, 13 * S + 3 * sim::CLOCKS_PER_TICK);
}

TEST(ToRead, EditingKeys) {
    struct Case {
        const char* what;
        char mode;
        int16_t maximum;
        std::vector<uint8_t> keys;  // make codes, before the text or after it
        bool keys_first;
        const char* text;
        int16_t length;
        const char* cells;  // from COL - 1
    };
    const Case cases[] = {
        {"Backspace at the start does nothing", up::TO_ECHO, 20, {BACKSPACE}, true, "ab", 2, "xabx"},
        {"Backspace takes the last character back", up::TO_ECHO, 20, {BACKSPACE}, false, "ab", 1, "xa x"},
        {"no echo: Backspace still blanks the cell left of the cursor", up::TO_NO_ECHO, 20, {BACKSPACE}, false, "ab", 1,
         "xx x"},
        {"no echo writes nothing", up::TO_NO_ECHO, 20, {}, false, "abc", 3, "xxxx"},
        {"Tab ends like Enter", up::TO_ECHO, 20, {}, false, "ab\tc", 2, "xabx"},
        {"keys without a character are ignored", up::TO_ECHO, 20, {F1}, true, "a", 1, "xaxx"},
        {"a full field takes nothing more", up::TO_ECHO, 2, {}, false, "abc", 2, "xabx"},
    };
    for (const Case& k : cases) {
        Primitives t;
        const std::string text = k.text;
        Read r = t.read(10, k.maximum, k.mode, [&](sim::Clock start) {
            sim::Clock keys_at = start + (k.keys_first ? 1 : 2) * S, text_at = start + (k.keys_first ? 2 : 1) * S;
            for (uint8_t make : k.keys) sim::press_key(t.m(), make, false, keys_at);
            sim::type_text(t.m(), text, text_at);
            sim::type_text(t.m(), "\r", start + 3 * S);
        });
        EXPECT_EQ(r.length, k.length) << k.what;
        EXPECT_EQ(t.row_chars(COL - 1, 4), k.cells) << k.what;
    }
}

TEST(ToRead, CtrlBreakCountsAsNoKeyAndHidesNoneAfterIt) {
    Primitives t;
    Read r = t.read(10, 20, up::TO_ECHO, [&](sim::Clock start) {
        EXPECT_EQ(sim::press_keys(t.m(), "ctrl+pause", start + S), 0);
        sim::type_text(t.m(), "ab\r", start + 2 * S);
    });
    EXPECT_EQ(r.length, 2);
    EXPECT_EQ(r.text, "ab");
    EXPECT_LT(r.took, 3 * S);
}

TEST(ToRead, FullFieldBeepsForEachExtraKey) {
    Primitives t;
    size_t before = t.m().tones.size();
    Read r = t.read(10, 3, up::TO_ECHO, [&](sim::Clock start) { sim::type_text(t.m(), "abcde\r", start + S); });
    EXPECT_EQ(r.text, "abc");
    ASSERT_EQ(t.m().tones.size(), before + 2);
    for (size_t i = before; i < t.m().tones.size(); ++i) {
        EXPECT_NEAR(double(t.m().tones[i].hz), 900.0, 2.0);
        EXPECT_NEAR(double(t.m().tones[i].end - t.m().tones[i].start), double(sim::ms_to_clocks(200)), 100.0);
    }
}

TEST(ToRead, WaitModeEndsOnAnyKeyAndTakesIt) {
    struct Case {
        const char* what;
        bool key;
        sim::Clock at_least, at_most;
    };
    for (Case k : {Case{"a key", true, 2 * S, 2 * S + sim::ms_to_clocks(100)},
                   Case{"no key", false, 10 * S, 10 * S + 3 * sim::CLOCKS_PER_TICK}}) {
        Primitives t;
        Read r = t.read(10, 0, up::TO_WAIT, [&](sim::Clock start) {
            if (k.key) sim::press_key(t.m(), F1, false, start + 2 * S);
        });
        EXPECT_EQ(r.length, 0) << k.what;
        EXPECT_EQ(r.left_in_buffer, 0) << k.what;
        EXPECT_GE(r.took, k.at_least) << k.what;
        EXPECT_LE(r.took, k.at_most) << k.what;
    }
}

TEST(Window, WriteTxtWritesExactlyItsLength) {
    Primitives t;
    t.in_program([] {
        pc::bios_set_cursor(PAGE, ROW, 0);
        pc::bios_write_cells(PAGE, 'x', 0x07, 80);
        tsr::WriteTxt(" No such user !     and more", 20, PAGE, ROW, COL, ATTR);
    });
    EXPECT_EQ(t.row_chars(COL, 21), " No such user !     x");
    EXPECT_EQ(sim::screen_cell(t.m(), ROW, COL + 19).attr, ATTR);  // the trailing blank too
    EXPECT_EQ(sim::screen_cell(t.m(), ROW, COL + 20).attr, 0x07);
}

TEST(Window, OutWindowFillsOnlyItsRectangle) {
    Primitives t;
    t.in_program([] { tsr::OutWindow(PAGE, 2, 3, 4, 5, 0x70); });
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(sim::screen_cell(t.m(), r, c).attr, (r >= 2 && r < 6 && c >= 3 && c < 8) ? 0x70 : 0x07) << r << "," << c;
}

TEST(Window, ZeilOut) {
    std::string texts(3 * 90, '\0');
    const std::string thirty = "123456789012345678901234567890";
    texts[90] = char(thirty.size());
    texts.replace(92, thirty.size(), thirty);
    struct Case {
        const char* what;
        const char* file;
        int16_t number;
        int result;
        int16_t length;  // -5: untouched
        const char* cells;
    };
    const Case cases[] = {
        {"cut at the maximum, the whole length reported", "C:\\T.DAT", 1, 0, 30, "12345678901234567890x"},
        {"a record past the end", "C:\\T.DAT", 3, 600, -5, "xxxxxxxxxxxxxxxxxxxxx"},
        {"no text file", "C:\\NONE.DAT", 0, 600, -5, "xxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const Case& k : cases) {
        Primitives t;
        t.pc.put_file("C:\\T.DAT", texts);
        int result = -1;
        int16_t length = -5;
        t.in_program([&] {
            pc::bios_set_cursor(PAGE, ROW, 0);
            pc::bios_write_cells(PAGE, 'x', 0x07, 80);
            result = tsr::ZeilOut(k.file, k.number, PAGE, ROW, COL, ATTR, &length, 20);
        });
        EXPECT_EQ(result, k.result) << k.what;
        EXPECT_EQ(length, k.length) << k.what;
        EXPECT_EQ(t.row_chars(COL, 21), k.cells) << k.what;
    }
}

}  // namespace
