#include "dialog/keynames.h"

#include <string.h>

#include "up/mani_tst.h"

namespace dialog {

namespace {

// Name-table slots named directly.
enum Slot {
    SLOT_RSHIFT = 0, SLOT_LSHIFT = 1, SLOT_RALT = 2, SLOT_LALT = 3, SLOT_RCTRL = 4, SLOT_LCTRL = 5,
    SLOT_ENTER = 9, SLOT_PRINT = 23, SLOT_PAUSE = 26, SLOT_INSERT = 28, SLOT_HOME = 29,
    SLOT_PAGEUP = 30, SLOT_DELETE = 31, SLOT_END = 32, SLOT_PAGEDOWN = 33, SLOT_SHIFT_OR_CAPS = 37,
};

constexpr char NO_NAME[] = ".?.";
constexpr char KEYPAD_MARK[] = "'";
constexpr uint8_t KEYPAD_FIRST = 0x47, KEYPAD_LAST = 0x53;
constexpr int PADDED_LEN = 29;   // padded names: 27 of name, a space, the star column
constexpr int PADDING_FROM = 30; // lengths that get the padded form
constexpr uint16_t CARE_STATE_BITS = up::TST_CARE_CAPSLOCK | up::TST_CARE_SHIFT | up::TST_CARE_NUMLOCK;

// A name being built in a destination of `len` characters and a zero.
struct Name {
    char* dest;
    int len;
    int used;

    void add(const char* s, int n) {
        while (n-- > 0 && *s && used < len) dest[used++] = *s++;
        dest[used] = 0;
    }
    void add(const char* s) { add(s, int(strlen(s))); }
    void add_char(char c) { add(&c, 1); }
};

void add_slot(Name& name, const up::CodeTable& table, int slot) {
    name.add(table.TaBez[slot], up::CODE_SLOT_LEN);
}

bool has_all(uint16_t w, uint16_t bits) { return (w & bits) == bits; }

void add_modifiers(Name& name, uint16_t w, const up::CodeTable& table) {
    if (has_all(w, up::TST_SHIFT_OR_CAPS)) {
        add_slot(name, table, SLOT_SHIFT_OR_CAPS);
    } else {
        if (has_all(w, up::TST_CARE_SHIFT | up::TST_RSHIFT)) add_slot(name, table, SLOT_RSHIFT);
        if (has_all(w, up::TST_CARE_SHIFT | up::TST_LSHIFT)) add_slot(name, table, SLOT_LSHIFT);
    }
    if (has_all(w, up::TST_CARE_RALT | up::TST_RALT)) add_slot(name, table, SLOT_RALT);
    if (has_all(w, up::TST_CARE_LALT | up::TST_LALT)) add_slot(name, table, SLOT_LALT);
    if (has_all(w, up::TST_CARE_CTRL | up::TST_RCTRL)) add_slot(name, table, SLOT_RCTRL);
    if (has_all(w, up::TST_CARE_CTRL | up::TST_LCTRL)) add_slot(name, table, SLOT_LCTRL);
}

// Keys of the grey blocks, which come with the E0 prefix.
void add_extended(Name& name, uint8_t c, const up::CodeTable& table) {
    switch (c) {
    case 0x1C: add_slot(name, table, SLOT_ENTER); name.add(KEYPAD_MARK); break;
    case 0x1D: add_slot(name, table, SLOT_RCTRL); break;
    case 0x35: name.add("/'"); break;
    case 0x37: add_slot(name, table, SLOT_PRINT); break;
    case 0x38: add_slot(name, table, SLOT_RALT); break;
    case 0x47: add_slot(name, table, SLOT_HOME); break;
    case 0x48: name.add_char('\x18'); break;
    case 0x49: add_slot(name, table, SLOT_PAGEUP); break;
    case 0x4B: name.add_char('\x1B'); break;
    case 0x4D: name.add_char('\x1A'); break;
    case 0x4F: add_slot(name, table, SLOT_END); break;
    case 0x50: name.add_char('\x19'); break;
    case 0x51: add_slot(name, table, SLOT_PAGEDOWN); break;
    case 0x52: add_slot(name, table, SLOT_INSERT); break;
    case 0x53: add_slot(name, table, SLOT_DELETE); break;
    default: break;
    }
}

// A make code without a table entry, or with one that names no slot, has no name.
void add_from_table(Name& name, uint8_t c, const up::CodeTable& table) {
    uint16_t v = c < up::CODE_KEYS ? table.CodeTab[c] : 0;
    if (v == 0 || v >= up::CODE_NAMED + up::CODE_SLOTS)
        name.add(NO_NAME);
    else if (v < up::CODE_NAMED)
        name.add_char(char(v));
    else
        add_slot(name, table, v - up::CODE_NAMED);
    if (c >= KEYPAD_FIRST && c <= KEYPAD_LAST) name.add(KEYPAD_MARK);
}

void add_key(Name& name, uint8_t c, uint16_t w, const up::CodeTable& table) {
    static const char keypad[] = "789-456+1230,";
    if (c == 0x45 && (w & up::TST_E1)) {
        add_slot(name, table, SLOT_PAUSE);
    } else if (w & up::TST_E0) {
        add_extended(name, c, table);
    } else if (c >= KEYPAD_FIRST && c <= KEYPAD_LAST && has_all(w, up::TST_CARE_NUMLOCK | up::TST_NUMLOCK)) {
        name.add_char(keypad[c - KEYPAD_FIRST]);
        name.add(KEYPAD_MARK);
    } else {
        add_from_table(name, c, table);
    }
}

// Cuts or pads the name to its column width; the last column holds the star
// of a key matched whatever the Shift, CapsLock and NumLock state.
void pad(Name& name, uint16_t w) {
    while (name.used < PADDED_LEN) name.add_char(' ');
    name.dest[PADDED_LEN - 2] = ' ';
    name.dest[PADDED_LEN - 1] = (w & CARE_STATE_BITS) ? ' ' : '*';
    name.dest[PADDED_LEN] = 0;
    name.used = PADDED_LEN;
}

void to_upper(char* s) {
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z') *s = char(*s - 'a' + 'A');
}

// Whether the name found at `q` begins a command word: at the start of the
// text, after a path separator, or at the start of a line typed after Enter.
bool starts_command(const char* text, const char* p, const char* q) {
    if (q == p) return true;
    char before = q[-1];
    if (before == '\\' || before == ':' || uint8_t(before) == KEY_TEXT_ENTER) return true;
    return q - text >= 2 && uint8_t(q[-2]) == KEY_TEXT_ENTER && before == ' ';
}

bool ends_command(char c) { return c == ' ' || c == '.' || uint8_t(c) == KEY_TEXT_ENTER; }

}  // namespace

void VerbalKeys(char* dest, uint8_t scan, uint16_t stat, int len, const up::CodeTable& table) {
    Name name{dest, len < 0 ? 0 : len, 0};
    dest[0] = 0;
    add_modifiers(name, stat, table);
    add_key(name, scan, stat, table);
    if (len >= PADDING_FROM) pad(name, stat);
}

int AnzWinZei(char* text, char* szWin) {
    to_upper(text);
    to_upper(szWin);
    size_t name_len = strlen(szWin);
    if (name_len == 0) return 0;
    const char* end = text + strlen(text);
    const char* p = text;
    while (*p == ' ') ++p;
    for (const char* q; p < end && (q = strstr(p, szWin)) != nullptr; p = q + 1) {
        if (!starts_command(text, p, q)) continue;
        const char* enter = strchr(q, char(KEY_TEXT_ENTER));
        if (!enter) return 0;
        if (ends_command(q[name_len])) return int(end - enter - 1);
    }
    return 0;
}

}  // namespace dialog
