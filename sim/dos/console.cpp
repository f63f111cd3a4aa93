// Console functions of INT 21h (01h, 02h, 06h to 0Ch) and the CON device.
// Output reaches the screen through the video BIOS teletype (INT 10h AH=0Eh)
// and is kept in Dos::captured_output. Input comes from the keyboard BIOS
// (INT 16h); while no key waits, DOS issues INT 28h and lets time pass, so
// resident programs can work while a program waits for a key. The character
// functions write to standard output, which may be redirected to a file.
#include <vector>

#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/dos/files.h"
#include "sim/machine.h"

namespace sim {

namespace {

constexpr uint8_t BEL = 0x07, BS = 0x08, TAB = 0x09, LF = 0x0A, CR = 0x0D, CTRL_C = 0x03, CTRL_Z = 0x1A, ESC = 0x1B;
constexpr uint16_t DEVICE_LINE = 128;  // the CON device reads lines of up to 127 characters and CR
constexpr Clock POLL_PAUSE = ms_to_clocks(1);

ConsoleState& console(Machine& m) { return m.dos->files->console; }

// ---------------------------------------------------------------- output

void teletype(Machine& m, uint8_t c) {
    pc::Regs r{};
    r.ax = pc::word(0x0E, c);
    r.bx = pc::word(m.mem.read8(0x462), 0x07);  // the active page
    m.software_interrupt(0x10, r);
}

// One character to the CON device; DOS expands tabs itself.
void con_put(Machine& m, uint8_t c) {
    ConsoleState& con = console(m);
    m.dos->captured_output += char(c);
    switch (c) {
        case TAB:
            do {
                teletype(m, ' ');
            } while (++con.column % 8);
            return;
        case CR: con.column = 0; break;
        case BS:
            if (con.column) --con.column;
            break;
        case LF:
        case BEL: break;
        default: ++con.column;
    }
    teletype(m, c);
}

// Characters to standard output: handle 1 of the current process.
void stdout_write(Machine& m, pc::FarPtr source, uint16_t count) {
    OpenFile* f = file_of_handle(m, pc::STDOUT);
    if (!f || !writable(*f)) return;
    uint16_t written = 0;
    if (f->device == Device::Con) console_write(m, source, count);
    if (f->device == Device::None) write_to_file(m, *f, source, count, written);
}

// A character from the host side goes to standard output through the
// transfer segment, so a redirected handle gets it as a normal write.
void stdout_put(Machine& m, uint8_t c) {
    OpenFile* f = file_of_handle(m, pc::STDOUT);
    if (f && f->device == Device::Con) return con_put(m, c);
    uint16_t at = m.dos->transfer_top;
    if (at > 0xFFE0) return;
    m.dos->transfer_top = uint16_t(at + 16);  // keep it from calls made meanwhile (INT 13h hooks)
    m.mem.write8((uint32_t(TRANSFER_SEG) << 4) + at, c);
    stdout_write(m, pc::FarPtr{at, TRANSFER_SEG}, 1);
    m.dos->transfer_top = at;
}

using Echo = void (*)(Machine&, uint8_t);

void echo_visible(Machine& m, Echo echo, uint8_t c) {
    if (c < 0x20 && c != TAB) {  // control characters show as ^X
        echo(m, '^');
        echo(m, uint8_t(c + 0x40));
    } else {
        echo(m, c);
    }
}

// ---------------------------------------------------------------- input

bool key_waiting(Machine& m) {
    pc::Regs r{};
    r.ax = 0x0100;
    r.set_zero(true);  // no keyboard BIOS answering means no key
    m.software_interrupt(0x16, r);
    return !r.zero();
}

uint16_t take_key(Machine& m) {
    pc::Regs r{};
    r.ax = 0x0000;
    m.software_interrupt(0x16, r);
    return r.ax;
}

uint16_t wait_for_key(Machine& m) {
    for (;;) {
        if (key_waiting(m)) {
            uint16_t key = take_key(m);
            m.note_activity();
            return key;
        }
        pc::Regs r{};
        m.software_interrupt(0x28, r);
        m.note_key_wait();
        m.idle();
    }
}

// The next input byte: an extended key gives 0 and then its scan code.
// `extended` tells that the byte is part of an extended key.
uint8_t read_byte(Machine& m, bool& extended) {
    ConsoleState& con = console(m);
    extended = con.scan_pending;
    if (con.scan_pending) {
        con.scan_pending = false;
        return con.pending_scan;
    }
    uint16_t key = wait_for_key(m);
    if (pc::lo(key) == 0) {
        con.scan_pending = true;
        con.pending_scan = pc::hi(key);
        extended = true;
    }
    return pc::lo(key);
}

// The width a character took on the screen when echoed at `column`.
uint16_t echo_width(uint8_t c, uint16_t column) {
    if (c == TAB) return uint16_t(8 - column % 8);
    return c < 0x20 ? 2 : 1;
}

// The line being typed and what it took on the screen.
struct EditedLine {
    std::string text;
    std::vector<uint16_t> widths;
    uint16_t column;
};

void erase_last(Machine& m, Echo echo, EditedLine& l) {
    for (uint16_t i = 0; i < l.widths.back(); ++i) echo(m, BS), echo(m, ' '), echo(m, BS);
    l.column = uint16_t(l.column - l.widths.back());
    l.widths.pop_back();
    l.text.pop_back();
}

// Adds a character; false (with the bell) when the line is full.
bool add_char(Machine& m, Echo echo, EditedLine& l, uint16_t max, uint8_t c) {
    if (l.text.size() + 1 >= max) {
        echo(m, BEL);
        return false;
    }
    l.widths.push_back(echo_width(c, l.column));
    l.column = uint16_t(l.column + l.widths.back());
    l.text += char(c);
    echo_visible(m, echo, c);
    return true;
}

void replace_line(Machine& m, Echo echo, EditedLine& l, uint16_t max, const std::string& with) {
    while (!l.text.empty()) erase_last(m, echo, l);
    for (char c : with)
        if (!add_char(m, echo, l, max, uint8_t(c))) break;
}

constexpr uint8_t SCAN_F1 = 0x3B, SCAN_F3 = 0x3D, SCAN_UP = 0x48, SCAN_DOWN = 0x50;
constexpr size_t HISTORY_LINES = 20;

// The editing keys: F1 copies one character of the last line (the
// template), F3 the rest of it; Up and Down step through the lines entered
// before, as DOSKEY does. Left and Right leave the line alone.
void edit_key(Machine& m, Echo echo, EditedLine& l, uint16_t max, uint8_t scan, size_t& recalled) {
    ConsoleState& con = console(m);
    const std::string& last = con.template_line;
    switch (scan) {
        case SCAN_F1:
            if (l.text.size() < last.size()) add_char(m, echo, l, max, uint8_t(last[l.text.size()]));
            return;
        case SCAN_F3:
            while (l.text.size() < last.size() && add_char(m, echo, l, max, uint8_t(last[l.text.size()]))) {}
            return;
        case SCAN_UP:
            if (recalled == 0) return;
            replace_line(m, echo, l, max, con.history[--recalled]);
            return;
        case SCAN_DOWN:
            if (recalled + 1 >= con.history.size()) return;
            replace_line(m, echo, l, max, con.history[++recalled]);
            return;
        default: return;
    }
}

void remember_line(ConsoleState& con, const std::string& line) {
    con.template_line = line;
    if (line.empty() || (!con.history.empty() && con.history.back() == line)) return;
    if (con.history.size() == HISTORY_LINES) con.history.erase(con.history.begin());
    con.history.push_back(line);
}

// Buffered line input with editing: Backspace erases, Esc starts the line
// anew, Enter ends it (CR stored, not counted), Ctrl+C or Ctrl+Break gives it
// up (no break handler is modelled, so the caller gets an empty line). At
// most `max` - 1 characters fit; a character beyond that rings the bell.
std::string read_line(Machine& m, uint16_t max, Echo echo) {
    EditedLine l{{}, {}, console(m).column};
    size_t recalled = console(m).history.size();
    for (;;) {
        bool extended = false;
        uint8_t c = read_byte(m, extended);
        if (extended) {
            uint8_t scan = console(m).scan_pending ? read_byte(m, extended) : 0xFF;
            if (scan != 0) {
                edit_key(m, echo, l, max, scan, recalled);
                continue;
            }
            c = CTRL_C;  // Ctrl+Break leaves the key word 0000h
        }
        switch (c) {
            case CTRL_C:  // the line is given up: ^C and an empty line
                echo(m, '^'), echo(m, 'C'), echo(m, CR), echo(m, LF);
                return {};
            case CR:
                echo(m, CR);
                remember_line(console(m), l.text);
                return l.text;
            case BS:
            case 0x7F:
                if (!l.text.empty()) erase_last(m, echo, l);
                continue;
            case ESC:
                echo(m, '\\');
                echo(m, CR);
                echo(m, LF);
                l = EditedLine{{}, {}, 0};
                continue;
            case LF:  // a new screen line within the same input line
                echo(m, CR);
                echo(m, LF);
                l.column = 0;
                continue;
            default:
                add_char(m, echo, l, max, c);
        }
    }
}

// ---------------------------------------------------------------- functions

void read_echo(Machine& m, pc::Regs& r) {  // 01h
    bool extended = false;
    uint8_t c = read_byte(m, extended);
    if (!extended) stdout_put(m, c);
    r.set_al(c);
}

void write_char(Machine& m, pc::Regs& r) {  // 02h
    uint8_t c = r.dl();
    stdout_put(m, c);
    r.set_al(c == TAB ? ' ' : c);
}

// Input functions that return at once let a polling program's time pass.
void pause_polling(Machine& m) {
    m.note_key_wait();
    m.idle(m.now() + POLL_PAUSE);
}

void direct_io(Machine& m, pc::Regs& r) {  // 06h
    if (r.dl() != 0xFF) {
        stdout_put(m, r.dl());
        r.set_al(r.dl());
        return;
    }
    if (!console(m).scan_pending && !key_waiting(m)) {
        r.set_al(0);
        r.set_zero(true);
        pause_polling(m);
        return;
    }
    bool extended = false;
    r.set_al(read_byte(m, extended));
    r.set_zero(false);
}

void read_raw(Machine& m, pc::Regs& r) {  // 07h, 08h
    bool extended = false;
    r.set_al(read_byte(m, extended));
}

void write_string(Machine& m, pc::Regs& r) {  // 09h: up to '$', within its segment
    pc::FarPtr at{r.dx, r.ds};
    uint32_t n = 0;
    while (n < 0xFFFF && m.cpu_read8(far_linear(at, n)) != '$') ++n;
    stdout_write(m, at, uint16_t(n));
    r.set_al('$');
}

void buffered_input(Machine& m, pc::Regs& r) {  // 0Ah
    uint32_t at = (uint32_t(r.ds) << 4) + r.dx;
    uint8_t max = m.mem.read8(at);
    if (max == 0) return;
    std::string line = read_line(m, max, &stdout_put);
    for (size_t i = 0; i < line.size(); ++i) m.mem.write8(at + 2 + uint32_t(i), uint8_t(line[i]));
    m.mem.write8(at + 2 + uint32_t(line.size()), CR);
    m.mem.write8(at + 1, uint8_t(line.size()));
}

void input_status(Machine& m, pc::Regs& r) {  // 0Bh
    bool ready = console_input_ready(m);
    r.set_al(ready ? 0xFF : 0x00);
    if (!ready) pause_polling(m);
}

// The flush takes only the keys already typed: with interrupts disabled the
// keyboard BIOS answers at once instead of letting time pass.
void flush_and_call(Machine& m, pc::Regs& r) {  // 0Ch
    m.set_interrupts_enabled(false);
    while (key_waiting(m)) take_key(m);
    m.set_interrupts_enabled(true);
    console(m).scan_pending = false;
    switch (r.al()) {
        case 0x01: return read_echo(m, r);
        case 0x06: return direct_io(m, r);
        case 0x07:
        case 0x08: return read_raw(m, r);
        case 0x0A: return buffered_input(m, r);
        default: r.set_al(0);
    }
}

}  // namespace

void console_write(Machine& m, pc::FarPtr source, uint16_t count) {
    for (uint32_t i = 0; i < count; ++i) con_put(m, m.cpu_read8(far_linear(source, i)));
}

uint16_t console_read(Machine& m, pc::FarPtr dest, uint16_t count) {
    ConsoleState& con = console(m);
    if (count == 0) return 0;
    if (con.line.empty()) {
        con.line = read_line(m, DEVICE_LINE, &con_put);
        con_put(m, LF);
        auto end = con.line.find(char(CTRL_Z));  // ^Z ends the input
        if (end != std::string::npos) con.line.resize(end);
        else con.line += "\r\n";
        if (con.line.empty()) return 0;
    }
    uint16_t n = uint16_t(count < con.line.size() ? count : con.line.size());
    for (uint16_t i = 0; i < n; ++i) m.cpu_write8(far_linear(dest, i), uint8_t(con.line[i]));
    con.line.erase(0, n);
    return n;
}

bool console_input_ready(Machine& m) { return console(m).scan_pending || key_waiting(m); }

void register_console_functions(Dos& dos) {
    dos.functions[0x01] = &read_echo;
    dos.functions[0x02] = &write_char;
    dos.functions[0x06] = &direct_io;
    dos.functions[0x07] = &read_raw;
    dos.functions[0x08] = &read_raw;
    dos.functions[0x09] = &write_string;
    dos.functions[0x0A] = &buffered_input;
    dos.functions[0x0B] = &input_status;
    dos.functions[0x0C] = &flush_and_call;
}

}  // namespace sim
