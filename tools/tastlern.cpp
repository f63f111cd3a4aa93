// TASTLERN: records what each key of the letter block types and writes the
// scan-code table file, with fixed entries for the keys that type no
// character and key names taken from the text file.
#include "pc/bios.h"
#include "pc/dos.h"
#include "rt/conout.h"
#include "rt/process.h"
#include "rt/string.h"
#include "tools/common.h"
#include "tools/images.h"
#include "up/getcodet.h"
#include "up/gettext.h"

namespace tools {

namespace {

constexpr int WRITTEN = 0, NOT_CREATED = 1, KEYS_SHORT = 2, NAMES_SHORT = 3;
constexpr int MAX_KEYS = 128;
constexpr uint8_t SCAN_ENTER = 28;
constexpr uint8_t GREY_KEY_MARK = 0xE0;

struct Tastlern {
    char strOutNam[NAME_SIZE];
    up::CodeTable table;
    up::OutDat text;
};

// ---- fixed key-table entries

struct FixedEntry {
    uint8_t scan;
    uint16_t value;
};

constexpr uint16_t slot(int k) { return uint16_t(up::CODE_NAMED + k); }

constexpr FixedEntry FIXED[] = {
    {1, slot(10)},  {14, slot(8)},  {15, slot(6)},  {28, slot(9)},  {29, slot(5)},  {42, slot(1)},
    {53, '/'},      {54, slot(0)},  {55, slot(36)}, {56, slot(3)},  {58, slot(7)},  {69, slot(34)},
    {70, slot(25)}, {71, slot(29)}, {72, 24},       {73, slot(30)}, {74, '-'},      {75, 27},
    {76, slot(35)}, {77, 26},       {78, '+'},      {79, slot(32)}, {80, 25},       {81, slot(33)},
    {82, slot(28)}, {83, slot(31)}, {87, slot(21)}, {88, slot(22)},
};

void set_fixed_entries(up::CodeTable& t) {
    for (const FixedEntry& e : FIXED) t.CodeTab[e.scan] = e.value;
    for (int f = 0; f < 10; ++f) t.CodeTab[59 + f] = slot(11 + f);  // F1 to F10
}

// ---- name slots

constexpr int NO_TEXT = -1;

struct NameSlot {
    int16_t text;
    const char* fallback;
    bool capitals;  // the upper-case twin of the next slot's text
};

constexpr NameSlot NAMES[] = {
    {250, "<UMSCHLT>", true}, {250, "<umschlt>", false},  // 0, 1: right and left Shift
    {251, "<ALT>", true},     {251, "<alt>", false},      // 2, 3
    {252, "<STRG>", true},    {252, "<strg>", false},     // 4, 5
    {253, "<TAB>", false},    {254, "<CAPS>", false},     // 6, 7
    {255, "<BS>", false},     {256, "<RETURN>", false},   // 8, 9
    {257, "<ESC>", false},                                // 10
    {NO_TEXT, "<F1>", false},  {NO_TEXT, "<F2>", false},  {NO_TEXT, "<F3>", false},  {NO_TEXT, "<F4>", false},
    {NO_TEXT, "<F5>", false},  {NO_TEXT, "<F6>", false},  {NO_TEXT, "<F7>", false},  {NO_TEXT, "<F8>", false},
    {NO_TEXT, "<F9>", false},  {NO_TEXT, "<F10>", false}, {NO_TEXT, "<F11>", false}, {NO_TEXT, "<F12>", false},
    {258, "<DRUCK>", false},  {259, "<S-ABF>", false},    // 23, 24
    {260, "<ROLLEN>", false}, {261, "<PAUSE>", false},    // 25, 26
    {262, "<UNTBR>", false},  {263, "<EINFG>", false},    // 27, 28
    {264, "<POS1>", false},   {265, "<BILD >", false},    // 29, 30: Home, Page Up
    {266, "<ENTF>", false},   {267, "<ENDE>", false},     // 31, 32
    {265, "<BILD >", false},  {268, "<NUM>", false},      // 33, 34: Page Down, Num Lock
    {NO_TEXT, "..", false},   {NO_TEXT, "*'", false},     // 35, 36: keypad 5 and *
    {269, "<Umschlt>", false},                            // 37: either Shift or CapsLock
};
static_assert(sizeof NAMES / sizeof NAMES[0] == 38, "slots 38 and 39 stay empty");

constexpr int SLOT_PAGE_UP = 30, SLOT_PAGE_DOWN = 33;
constexpr int ARROW_AT = 5;  // the placeholder of "<BILD >"

// A name of the text file, cut at its stored length and at what a slot holds.
// An empty record names no key: the built-in name is taken instead.
bool name_from_text(Tastlern& g, int number, char* slot_text) {
    if (up::GetText(g.strOutNam, number, &g.text) != 0 || g.text.iTxtLan <= 0) return false;
    size_t n = size_t(g.text.iTxtLan);
    if (n > up::CODE_SLOT_LEN - 1) n = up::CODE_SLOT_LEN - 1;
    rt::mem_copy(slot_text, g.text.Text, n);
    slot_text[n] = 0;
    return true;
}

void capitals_az(char* s) {
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z') *s = char(*s - 'a' + 'A');
}

void fill_names(Tastlern& g) {
    for (int k = 0; k < int(sizeof NAMES / sizeof NAMES[0]); ++k) {
        const NameSlot& s = NAMES[k];
        char* out = g.table.TaBez[k];
        if (s.text != NO_TEXT && name_from_text(g, s.text, out)) {
            if (s.capitals) capitals_az(out);
        } else {
            rt::str_copy(out, s.fallback, up::CODE_SLOT_LEN);
        }
    }
    g.table.TaBez[SLOT_PAGE_UP][ARROW_AT] = 24;
    g.table.TaBez[SLOT_PAGE_DOWN][ARROW_AT] = 25;
}

// ---- recording

void show_instructions(const char* byOutNam) {
    show_text(byOutNam, 83, "\n\tGeben Sie nacheinander alle Tasten des Buchstabenblocks");
    show_text(byOutNam, 84, "\n\tein. Mit Ausnahme der RETURN-Taste kann die Reihenfolge");
    show_text(byOutNam, 85, "\n\tbeliebig sein. Die RETURN-Taste beendet das Programm ");
    show_text(byOutNam, 86, "\n\tautomatisch. \n\n");
}

void echo_char(char c) {
    uint16_t done = 0;
    pc::dos_write(pc::STDOUT, &c, 1, done);
}

void record_keys(Tastlern& g) {
    for (int n = 0; n < MAX_KEYS; ++n) {
        show_text(g.strOutNam, 87, "\n\t next  _");
        uint16_t key = pc::bios_read_key();
        uint8_t ch = pc::lo(key), scan = pc::hi(key);
        if (ch == GREY_KEY_MARK) ch = 0;
        if (scan == SCAN_ENTER) return;
        if (ch == 0) {
            rt::out_text("...");
            continue;
        }
        echo_char(char(ch));
        if (scan < up::CODE_KEYS) g.table.CodeTab[scan] = ch;
    }
}

// ---- the file

bool write_all(uint16_t handle, const void* bytes, uint16_t count) {
    uint16_t done = 0;
    return pc::dos_write(handle, bytes, count, done) == 0 && done == count;
}

int write_table(Tastlern& g, uint16_t handle) {
    if (!write_all(handle, g.table.CodeTab, sizeof g.table.CodeTab)) return KEYS_SHORT;
    if (!write_all(handle, g.table.TaBez, sizeof g.table.TaBez)) return NAMES_SHORT;
    return WRITTEN;
}

int tastlern_main() {
    Tastlern& g = pc::globals_as<Tastlern>();
    find_text_file(g.strOutNam, sizeof g.strOutNam);
    char file_name[NAME_SIZE];
    if (!rt::arg_copy(1, file_name, sizeof file_name)) {
        show_text(g.strOutNam, 89, "\n error, filename = ?");
        return NOT_CREATED;
    }
    uint16_t handle = 0;
    if (pc::dos_create(file_name, 0, handle) != 0) {
        show_text(g.strOutNam, 51, "\n error (file open)");
        return NOT_CREATED;
    }
    show_instructions(g.strOutNam);
    rt::mem_set(&g.table, 0, sizeof g.table);
    record_keys(g);
    set_fixed_entries(g.table);
    fill_names(g);
    int code = write_table(g, handle);
    if (code != WRITTEN) show_text(g.strOutNam, 88, "\n error ! ");
    pc::dos_close(handle);
    return code;
}

}  // namespace

extern const pc::ProgramImage tastlern_image = {&tastlern_main, 8192, uint16_t(sizeof(Tastlern))};

}  // namespace tools
