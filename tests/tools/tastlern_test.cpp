// TASTLERN: the recorded key table, the fixed entries, the key names and the
// failures of writing the file.
#include <gtest/gtest.h>

#include <cstring>

#include "pc/cpu.h"
#include "sim/dos/dos.h"
#include "sim/keyboard/input.h"
#include "tests/tools/tools_test.h"

namespace toolstest {
namespace {

constexpr char TABLE_FILE[] = "C:\\CODE.DAT";

// Keys typed one after the other, a little apart, from now on.
class Typist {
public:
    explicit Typist(sim::Machine& m) : m_(m), at_(m.now() + sim::ms_to_clocks(50)) {}
    Typist& text(const std::string& s) {
        for (char c : s) {
            EXPECT_EQ(sim::type_text(m_, std::string(1, c), at_), 0) << c;
            step();
        }
        return *this;
    }
    Typist& keys(const std::string& chord) {
        EXPECT_EQ(sim::press_keys(m_, chord, at_), 0) << chord;
        step();
        return *this;
    }

private:
    void step() { at_ += sim::ms_to_clocks(40); }
    sim::Machine& m_;
    sim::Clock at_;
};

struct Table {
    std::vector<uint16_t> keys = std::vector<uint16_t>(128, 0);
    std::vector<std::string> names = std::vector<std::string>(40);
};

// The file as 128 key entries and 40 names (each up to its zero byte).
Table parse(const std::string& bytes) {
    Table t;
    EXPECT_EQ(bytes.size(), 656u);
    if (bytes.size() != 656) return t;
    for (int i = 0; i < 128; ++i) t.keys[i] = uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    for (int k = 0; k < 40; ++k) {
        std::string slot = bytes.substr(256 + 10 * k, 10);
        EXPECT_NE(slot.find('\0'), std::string::npos) << "slot " << k << " ends inside itself";
        t.names[k] = slot.substr(0, slot.find('\0'));
    }
    return t;
}

constexpr uint16_t slot(int k) { return uint16_t(256 + k); }

// The entries the recorder fixes whatever was typed.
std::vector<uint16_t> fixed_entries() {
    std::vector<uint16_t> keys(128, 0);
    const std::pair<int, uint16_t> fixed[] = {
        {1, slot(10)},  {14, slot(8)},  {15, slot(6)},  {28, slot(9)},  {29, slot(5)},  {42, slot(1)},
        {53, 47},       {54, slot(0)},  {55, slot(36)}, {56, slot(3)},  {58, slot(7)},  {59, slot(11)},
        {60, slot(12)}, {61, slot(13)}, {62, slot(14)}, {63, slot(15)}, {64, slot(16)}, {65, slot(17)},
        {66, slot(18)}, {67, slot(19)}, {68, slot(20)}, {69, slot(34)}, {70, slot(25)}, {71, slot(29)},
        {72, 24},       {73, slot(30)}, {74, 45},       {75, 27},       {76, slot(35)}, {77, 26},
        {78, 43},       {79, slot(32)}, {80, 25},       {81, slot(33)}, {82, slot(28)}, {83, slot(31)},
        {87, slot(21)}, {88, slot(22)},
    };
    for (auto [scan, value] : fixed) keys[scan] = value;
    return keys;
}

std::vector<std::string> built_in_names() {
    std::vector<std::string> n = {"<UMSCHLT>", "<umschlt>", "<ALT>",   "<alt>",    "<STRG>",  "<strg>",  "<TAB>",
                                  "<CAPS>",    "<BS>",      "<RETURN>", "<ESC>",   "<F1>",    "<F2>",    "<F3>",
                                  "<F4>",      "<F5>",      "<F6>",     "<F7>",    "<F8>",    "<F9>",    "<F10>",
                                  "<F11>",     "<F12>",     "<DRUCK>",  "<S-ABF>", "<ROLLEN>", "<PAUSE>", "<UNTBR>",
                                  "<EINFG>",   "<POS1>",    "<BILD\x18>", "<ENTF>", "<ENDE>",  "<BILD\x19>", "<NUM>",
                                  "..",        "*'",        "<Umschlt>", "",       ""};
    return n;
}

const std::string INSTRUCTIONS = crlf(
    "\n\tGeben Sie nacheinander alle Tasten des Buchstabenblocks"
    "\n\tein. Mit Ausnahme der RETURN-Taste kann die Reihenfolge"
    "\n\tbeliebig sein. Die RETURN-Taste beendet das Programm "
    "\n\tautomatisch. \n\n");
const std::string NEXT = crlf("\n\t next  _");

struct Recorder : ::testing::Test {
    ToolPc t;
    Typist typist{t.m()};
    int record(const std::string& args = TABLE_FILE) { return t.run("TASTLERN " + args); }
    Table table() { return parse(t.pc.file(TABLE_FILE).value_or("")); }
};

TEST_F(Recorder, TheTableIsTheFixedEntriesPlusTheTypedCharacters) {
    typist.text("`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./ \n");
    EXPECT_EQ(record(), 0);
    std::vector<uint16_t> expected = fixed_entries();
    const std::pair<int, char> typed[] = {
        {41, '`'},  {2, '1'},   {3, '2'},   {4, '3'},   {5, '4'},   {6, '5'},   {7, '6'},   {8, '7'},   {9, '8'},
        {10, '9'},  {11, '0'},  {12, '-'},  {13, '='},  {16, 'q'},  {17, 'w'},  {18, 'e'},  {19, 'r'},  {20, 't'},
        {21, 'y'},  {22, 'u'},  {23, 'i'},  {24, 'o'},  {25, 'p'},  {26, '['},  {27, ']'},  {43, '\\'}, {30, 'a'},
        {31, 's'},  {32, 'd'},  {33, 'f'},  {34, 'g'},  {35, 'h'},  {36, 'j'},  {37, 'k'},  {38, 'l'},  {39, ';'},
        {40, '\''}, {44, 'z'},  {45, 'x'},  {46, 'c'},  {47, 'v'},  {48, 'b'},  {49, 'n'},  {50, 'm'},  {51, ','},
        {52, '.'},  {57, ' '},
    };
    for (auto [scan, c] : typed) expected[scan] = uint8_t(c);
    Table got = table();
    EXPECT_EQ(got.keys, expected);
    EXPECT_EQ(got.names, built_in_names());
}

TEST_F(Recorder, ShowsTheInstructionsAPromptBeforeEachKeyAndEchoesCharacters) {
    typist.text("ab").keys("F5").text("\n");
    EXPECT_EQ(record(), 0);
    EXPECT_EQ(t.output(), INSTRUCTIONS + NEXT + "a" + NEXT + "b" + NEXT + "..." + NEXT);
}

TEST_F(Recorder, TheDialogueComesFromTheTextFile) {
    t.put_texts(numbered_texts(1, 299));
    typist.text("a\n");
    EXPECT_EQ(record(), 0);
    EXPECT_EQ(t.output(), printed("T83") + printed("T84") + printed("T85") + printed("T86") + printed("T87") + "a" +
                              printed("T87"));
}

TEST_F(Recorder, EnterFirstWritesOnlyTheFixedEntries) {
    typist.text("\n");
    EXPECT_EQ(record(), 0);
    EXPECT_EQ(table().keys, fixed_entries());
}

TEST_F(Recorder, StopsAfter128KeysWithoutEnter) {
    for (int i = 0; i < 127; ++i) typist.keys(i % 2 ? "F3" : "x");
    typist.text("yz");
    EXPECT_EQ(record(), 0);
    Table got = table();
    EXPECT_EQ(got.keys[0x15], 'y') << "the 128th key";
    EXPECT_EQ(got.keys[0x2C], 0) << "the 129th key is not recorded";
}

TEST_F(Recorder, TheLastPressOfAKeyCounts) {
    typist.text("aA").text("x").keys("alt+x").keys("ctrl+c").text("?\n");
    EXPECT_EQ(record(), 0);
    Table got = table();
    EXPECT_EQ(got.keys[0x1E], 'A');
    EXPECT_EQ(got.keys[0x2D], 'x') << "a key that reports no character leaves the entry";
    EXPECT_EQ(got.keys[0x2E], 3) << "Ctrl+C reports character 3";
    EXPECT_EQ(got.keys[53], '/') << "the fixed entry wins over the recorded '?'";
}

TEST_F(Recorder, GreyKeysCountAsNoCharacter) {
    typist.keys("Up").keys("Home").text("\n");
    EXPECT_EQ(record(), 0);
    EXPECT_EQ(t.output(), INSTRUCTIONS + NEXT + "..." + NEXT + "..." + NEXT);
    EXPECT_EQ(table().keys, fixed_entries());
}

TEST(RecorderKeys, ScanCodesFrom128OnAreEchoedButNotStored) {
    ToolPc t;
    // Key words no keyboard makes, put into the BIOS buffer as a program can;
    // 80h to 84h are the scan codes above 127 that BIOS function 00h passes on.
    t.in_dos([] {
        for (uint16_t word : {0x8061, 0x8462}) {
            pc::Regs r{};
            r.set_ah(0x05);
            r.cx = word;
            pc::int86(0x16, r);
        }
    });
    ASSERT_EQ(t.bios_buffer_words(), 2);
    Typist(t.m()).text("\n");
    EXPECT_EQ(t.run(std::string("TASTLERN ") + TABLE_FILE), 0);
    EXPECT_EQ(t.output(), INSTRUCTIONS + NEXT + "a" + NEXT + "b" + NEXT);
    Table got = parse(t.pc.file(TABLE_FILE).value_or(""));
    EXPECT_EQ(got.keys, fixed_entries()) << "no entry, not even at the scan code's low seven bits";
    EXPECT_EQ(got.names, built_in_names());
}

TEST_F(Recorder, AnExistingFileIsEmptiedFirst) {
    t.pc.put_file(TABLE_FILE, std::string(1000, 'z'));
    typist.text("\n");
    EXPECT_EQ(record(), 0);
    EXPECT_EQ(t.pc.file(TABLE_FILE)->size(), 656u);
}

// ---- names from the text file

TEST_F(Recorder, NamesComeFromTheTextFile) {
    std::map<int, std::string> texts = numbered_texts(83, 89);
    const char* names[] = {"<umschlt>", "<alt>", "<strg>", "<tab>", "<caps>", "<bs>", "<enter>", "<esc>", "<print>",
                           "<sysrq>", "<scroll>", "<pause>", "<break>", "<ins>", "<home>", "<pg#>", "<del>", "<end>",
                           "<num>", "<Shift>"};
    for (int i = 0; i < 20; ++i) texts[250 + i] = names[i];
    t.put_texts(texts);
    typist.text("\n");
    EXPECT_EQ(record(), 0);
    std::vector<std::string> expected = built_in_names();
    const int slot_text[40] = {250, 250, 251, 251, 252, 252, 253, 254, 255, 256, 257, 0,   0,   0,
                               0,   0,   0,   0,   0,   0,   0,   0,   0,   258, 259, 260, 261, 262,
                               263, 264, 265, 266, 267, 265, 268, 0,   0,   269, 0,   0};
    for (int k = 0; k < 40; ++k)
        if (slot_text[k]) expected[k] = names[slot_text[k] - 250];
    for (int k : {0, 2, 4}) std::transform(expected[k].begin(), expected[k].end(), expected[k].begin(), ::toupper);
    expected[30] = "<pg#>\x18";  // the sixth character replaced by the arrow
    expected[33] = "<pg#>\x19";
    EXPECT_EQ(table().names, expected);
}

TEST_F(Recorder, OnlyTheLettersAToZBecomeCapitals) {
    t.put_texts({{250, "<\x81mschl>"}, {251, "1alt-2"}});
    typist.text("\n");
    EXPECT_EQ(record(), 0);
    Table got = table();
    EXPECT_EQ(got.names[0], "<\x81MSCHL>");
    EXPECT_EQ(got.names[1], "<\x81mschl>");
    EXPECT_EQ(got.names[2], "1ALT-2");
    EXPECT_EQ(got.names[3], "1alt-2");
    EXPECT_EQ(got.names[4], "<STRG>") << "a missing text: each slot its own fallback";
    EXPECT_EQ(got.names[5], "<strg>");
}

TEST_F(Recorder, AnEmptyNameTextGivesTheBuiltInName) {
    t.put_texts({{255, ""}, {256, "<ENTER>"}});
    typist.text("\n");
    EXPECT_EQ(record(), 0);
    Table got = table();
    EXPECT_EQ(got.names[8], "<BS>");
    EXPECT_EQ(got.names[9], "<ENTER>");
}

TEST_F(Recorder, ALongNameIsCutToFitItsSlot) {
    t.put_texts({{253, "<TABULATOR>"}, {254, "<CAPS>"}});
    typist.text("\n");
    EXPECT_EQ(record(), 0);
    Table got = table();
    EXPECT_EQ(got.names[6], "<TABULATO");
    EXPECT_EQ(got.names[7], "<CAPS>") << "the next slot is untouched";
}

// ---- failures

TEST(RecorderFailures, WithoutAFileNameExitOne) {
    for (bool with_texts : {true, false}) {
        ToolPc t;
        if (with_texts) t.put_texts(numbered_texts(1, 299));
        EXPECT_EQ(t.run("TASTLERN"), 1);
        EXPECT_EQ(t.output(), with_texts ? printed("T89") : crlf("\n error, filename = ?"));
    }
}

struct Failure {
    const char* what;
    std::function<void(sim::DosFaults&)> inject;
    int code;
    int text;
    const char* fallback;
    std::optional<size_t> file_size;  // what stays behind
};

TEST(RecorderFailures, CreationAndWriteFailures) {
    const std::vector<Failure> cases = {
        {"create fails", [](sim::DosFaults& f) { f.fail_create = 1; }, 1, 51, "\n error (file open)", std::nullopt},
        {"read-only drive", [](sim::DosFaults& f) { f.read_only = true; }, 1, 51, "\n error (file open)",
         std::nullopt},
        {"key table write fails", [](sim::DosFaults& f) { f.fail_write = 1; }, 2, 88, "\n error ! ", 0},
        {"disk full", [](sim::DosFaults& f) { f.disk_full = true; }, 2, 88, "\n error ! ", 0},
        {"name table write fails", [](sim::DosFaults& f) { f.fail_write = 2; }, 3, 88, "\n error ! ", 256},
    };
    for (bool with_texts : {true, false}) {
        for (const Failure& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (with_texts ? ", texts" : ", no text file"));
            ToolPc t;
            if (with_texts) t.put_texts(numbered_texts(1, 299));
            Typist(t.m()).text("a\n");
            c.inject(t.pc.dos().faults);
            EXPECT_EQ(t.run(std::string("TASTLERN ") + TABLE_FILE), c.code);
            t.pc.dos().faults = {};
            std::string message = with_texts ? printed("T" + std::to_string(c.text)) : crlf(c.fallback);
            std::string out = t.output();
            EXPECT_EQ(out.substr(out.size() - std::min(out.size(), message.size())), message);
            std::optional<std::string> left = t.pc.file(TABLE_FILE);
            ASSERT_EQ(left.has_value(), c.file_size.has_value());
            if (left) {
                EXPECT_EQ(left->size(), *c.file_size);
            }
        }
    }
}

}  // namespace
}  // namespace toolstest
