// The Windows keyboard driver (protected-mode INT 09h): scan-code set 1 with
// E0/E1 prefixes into key events with their lParam, the system key state, and
// the US layout for TranslateMessage.
#include "pc/cpu.h"
#include "pc/memory.h"
#include "win16/system.h"

namespace win16 {

namespace {

constexpr uint8_t SC_CTRL = 0x1D, SC_LSHIFT = 0x2A, SC_RSHIFT = 0x36, SC_ALT = 0x38, SC_NUMLOCK = 0x45;

// Set 1 make code -> virtual key, without the E0 prefix.
constexpr UINT PLAIN[0x59] = {
    0, VK_ESCAPE, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, VK_BACK, VK_TAB,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, VK_RETURN, VK_CONTROL, 'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3, VK_SHIFT, VK_OEM_5, 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, VK_SHIFT, VK_MULTIPLY, VK_MENU, VK_SPACE, VK_CAPITAL,
    VK_F1, VK_F1 + 1, VK_F1 + 2, VK_F1 + 3, VK_F1 + 4, VK_F1 + 5, VK_F1 + 6, VK_F1 + 7, VK_F1 + 8, VK_F10,
    VK_NUMLOCK, VK_SCROLL, VK_HOME, VK_UP, VK_PRIOR, VK_SUBTRACT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_ADD, VK_END,
    VK_DOWN, VK_NEXT, VK_INSERT, VK_DELETE, 0, 0, 0, VK_F1 + 10, VK_F12};

// The keypad keys 47h-53h give digits while NumLock is on (not with E0).
constexpr UINT KEYPAD_DIGIT[0x0D] = {VK_NUMPAD0 + 7, VK_NUMPAD0 + 8, VK_NUMPAD0 + 9, 0, VK_NUMPAD0 + 4,
                                     VK_NUMPAD0 + 5, VK_NUMPAD0 + 6, 0, VK_NUMPAD0 + 1, VK_NUMPAD0 + 2,
                                     VK_NUMPAD0 + 3, VK_NUMPAD0, VK_DECIMAL};

// Gives 0 for codes that produce no key event. With NumLock on, 47h gives keypad 7, but E0 47h is
// the separate Home key. The zeros in KEYPAD_DIGIT, such as 4Ah for minus, fall through to PLAIN.
// The NumLock bit comes from s.keys, which update_key_state changes and the interrupt does not.
UINT virtual_key(const System& s, uint8_t make, bool extended) {
    if (make >= sizeof PLAIN / sizeof PLAIN[0]) return 0;
    if (extended) {
        if (make == 0x35) return VK_DIVIDE;
        if (make == 0x37) return VK_SNAPSHOT;
        if (make == SC_LSHIFT || make == SC_RSHIFT) return 0;  // the fake shifts around E0 keys
        return PLAIN[make];
    }
    if (make >= 0x47 && make <= 0x53 && (s.keys[VK_NUMLOCK] & 1) && KEYPAD_DIGIT[make - 0x47])
        return KEYPAD_DIGIT[make - 0x47];
    return PLAIN[make];
}

bool alt_down(const System& s) { return s.scan_down[SC_ALT] || s.scan_down[0x80 | SC_ALT]; }

// When the queue is full the new event is dropped and the older ones stay. scan_code has updated
// scan_down by then, so the physical key state stays right even for a dropped event.
void queue_event(System& s, UINT message, UINT vk, DWORD lparam) {
    if (s.input.size() >= INPUT_QUEUE_CAPACITY) return;
    s.input.push_back(KeyEvent{message, vk, lparam, s.tick_count()});
    s.m.note_activity();
}

// Takes one byte per interrupt, so an unfinished prefix is kept in System between calls. E0 marks
// just the next byte; E1 makes the next two bytes one Pause event, sent at the second, whose high
// bit tells press from release.
void scan_code(System& s, uint8_t code) {
    if (code == 0xE0) {
        s.kbd_e0 = true;
        return;
    }
    if (code == 0xE1) {
        s.kbd_e1_left = 2;
        return;
    }
    if (s.kbd_e1_left > 0) {  // Pause: E1 1D 45 (make), E1 9D C5 (break)
        if (--s.kbd_e1_left > 0) return;
        bool up = code & 0x80;
        queue_event(s, up ? WM_KEYUP : WM_KEYDOWN, VK_PAUSE,
                    1u | (DWORD(SC_NUMLOCK) << KF_SCAN_SHIFT) | (up ? KF_UP | KF_PREVDOWN : 0));
        return;
    }
    bool extended = s.kbd_e0;
    // Cleared before the test for an unknown key, so that an ignored fake shift also uses up its
    // prefix and the next plain key is not taken as extended.
    s.kbd_e0 = false;
    uint8_t make = code & 0x7F;
    bool up = code & 0x80;
    UINT vk = virtual_key(s, make, extended);
    if (!vk) return;
    // Extended keys use the upper half of scan_down, which keeps the two Ctrl and Alt keys apart:
    // left Ctrl is 1Dh, right Ctrl 9Dh.
    size_t key = make | (extended ? 0x80 : 0);
    // Read before the state changes, so a first press lacks KF_PREVDOWN and an auto-repeat has it.
    // A press is stored before alt_down() is asked and a release after it, so both events of the
    // Alt key itself carry KF_ALTDOWN.
    bool was_down = s.scan_down[key];
    if (!up) s.scan_down[key] = true;
    DWORD lparam = 1u | (DWORD(make) << KF_SCAN_SHIFT) | (extended ? KF_EXTENDED : 0);
    if (alt_down(s)) lparam |= KF_ALTDOWN;
    if (was_down || up) lparam |= KF_PREVDOWN;  // auto-repeat, or a release
    if (up) lparam |= KF_UP;
    if (up) s.scan_down[key] = false;
    queue_event(s, up ? WM_KEYUP : WM_KEYDOWN, vk, lparam);
}

// Indexed from '0', so vk must be '0' to '9': '2' picks index 2, the @ sign.
char shifted_digit(UINT vk) { return ")!@#$%^&*("[vk - '0']; }

char oem_char(UINT vk, bool shift) {
    struct Oem {
        UINT vk;
        char plain, shifted;
    };
    static const Oem OEM[] = {{VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},  {VK_OEM_COMMA, ',', '<'},
                              {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                              {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},
                              {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'}};
    for (const Oem& o : OEM)
        if (o.vk == vk) return shift ? o.shifted : o.plain;
    return 0;
}

// Returns 0 for a key without a character. Shift and CapsLock cancel each other for letters: A
// with both gives a. Ctrl turns letters into 1 to 26, so Ctrl+C gives 3; of the other keys only
// Return gives a character with Ctrl.
char character(const System& s, UINT vk) {
    bool shift = s.keys[VK_SHIFT] & 0x80, ctrl = s.keys[VK_CONTROL] & 0x80, caps = s.keys[VK_CAPITAL] & 1;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return char(vk - 'A' + 1);
        return char(shift != caps ? vk : vk + 32);
    }
    if (ctrl) return vk == VK_RETURN ? '\n' : 0;
    if (vk >= '0' && vk <= '9') return shift ? shifted_digit(vk) : char(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return char('0' + vk - VK_NUMPAD0);
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_BACK: return '\b';
        case VK_TAB: return '\t';
        case VK_ESCAPE: return 27;
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        default: return oem_char(vk, shift);
    }
}

}  // namespace

void keyboard_interrupt(pc::Regs&) {
    System& s = sys();
    scan_code(s, pc::inb(0x60));
    // End of interrupt to the interrupt controller; without it no further keyboard interrupt would
    // be delivered.
    pc::outb(0x20, 0x20);
}

// Bit 7 means down, bit 0 is the lock state. CapsLock from 00h goes to 81h on the press, stays
// there during auto-repeat, and is 01h after the release; the next press gives 80h and its release
// 00h.
void update_key_state(System& s, const KeyEvent& e) {
    uint8_t& k = s.keys[e.vk & 0xFF];
    if (e.message == WM_KEYUP) {
        k = uint8_t(k & ~0x80);
        return;
    }
    bool repeat = e.lparam & KF_PREVDOWN;
    if (!repeat && (e.vk == VK_CAPITAL || e.vk == VK_NUMLOCK || e.vk == VK_SCROLL)) k ^= 1;
    k = uint8_t(k | 0x80);
}

// Rebuilds both views of the keyboard from the BIOS flags: scan_down by physical key, keys by
// virtual key. Flags1 of 22h means left Shift held and NumLock on. Seeding scan_down lets a
// modifier held now count as down for later events; other keys start as up.
void key_state_from_bios(System& s) {
    uint8_t f1 = pc::bda_byte(pc::BDA_KBD_FLAGS1), f2 = pc::bda_byte(pc::BDA_KBD_FLAGS2),
            f3 = pc::bda_byte(pc::BDA_KBD_FLAGS3);
    s.keys.fill(0);
    s.scan_down.fill(false);
    s.kbd_e0 = false;
    s.kbd_e1_left = 0;
    s.scan_down[SC_RSHIFT] = f1 & 0x01;
    s.scan_down[SC_LSHIFT] = f1 & 0x02;
    s.scan_down[SC_CTRL] = f2 & 0x01;
    s.scan_down[0x80 | SC_CTRL] = f3 & 0x04;
    s.scan_down[SC_ALT] = f2 & 0x02;
    s.scan_down[0x80 | SC_ALT] = f3 & 0x08;
    auto down = [](bool held) { return uint8_t(held ? 0x80 : 0); };
    s.keys[VK_SHIFT] = down(f1 & 0x03);
    s.keys[VK_CONTROL] = down(f1 & 0x04);
    s.keys[VK_MENU] = down(f1 & 0x08);
    s.keys[VK_SCROLL] = (f1 >> 4) & 1;
    s.keys[VK_NUMLOCK] = (f1 >> 5) & 1;
    s.keys[VK_CAPITAL] = (f1 >> 6) & 1;
}

// Leaves out alone when there is no character. Otherwise only message and wParam are filled in and
// the rest is zero, for the caller to complete.
bool translate_key(System& s, UINT vk, bool sys_key, MSG& out) {
    char c = character(s, vk);
    if (!c) return false;
    out = MSG{};
    out.message = sys_key ? WM_SYSCHAR : WM_CHAR;
    out.wParam = WPARAM(uint8_t(c));
    return true;
}

void GetKeyboardState(pc::FarPtr lpKeyState) {
    pc::far_write(lpKeyState, sys().keys.data(), 256);
}

void SetKeyboardState(pc::FarPtr lpKeyState) {
    pc::far_read(lpKeyState, sys().keys.data(), 256);
}

// Type 1 maps scan code to key, type 0 the reverse; other types give 0. The reverse takes the
// first match, so VK_SHIFT gives 2Ah, the left one. Keypad digits are not in PLAIN and give 0.
UINT MapVirtualKey(UINT uCode, UINT uMapType) {
    constexpr UINT n = sizeof PLAIN / sizeof PLAIN[0];
    if (uMapType == 1) return uCode < n ? PLAIN[uCode] : 0;
    if (uMapType != 0 || uCode == 0) return 0;
    for (UINT scan = 0; scan < n; ++scan)
        if (PLAIN[scan] == uCode) return scan;
    return 0;
}

INT GetKeyState(INT nVirtKey) {
    uint8_t k = sys().keys[uint8_t(nVirtKey)];
    // A key that is down gives FF80h, negative as a 16-bit INT, with the lock state in bit 0: 81h
    // becomes FF81h.
    return INT((k & 0x80 ? 0xFF80 : 0) | (k & 1));
}

}  // namespace win16
