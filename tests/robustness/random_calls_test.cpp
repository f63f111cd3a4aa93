// Seeded random calls: a program issues INT 21h (every AH), INT 10h, 13h, 15h,
// 16h, 1Ah, 2Fh, 33h and port I/O with random registers and buffers anywhere
// in the 1 MB (the vector table, the BIOS data area, video memory, the wrap
// at FFFF:FFFF). After each call the program undoes what it wrote over with
// its own buffers in the structures the machine needs to go on (the vector
// table, MCB headers, its PSP and environment, the root process's); after
// each batch the machine must still work.
//
// Left out, because they end the program or wait for ever by design: INT 21h
// 00h, 31h and 4Ch. Calls that wait for a key (INT 16h 00h/10h, INT 21h 01h,
// 07h, 08h, 0Ah, 0Ch and 3Fh, which may read CON) get an Enter typed shortly
// after they start. The random program never frees or shrinks the blocks of
// its parent nor its own PSP below the PSP itself; the pathological tests
// free the caller's own PSP on purpose.
#include <algorithm>
#include <sstream>

#include "sim/keyboard/bios_buffer.h"
#include "sim/video/mouse.h"
#include "sim/video/screen.h"
#include "tests/robustness/robustness.h"

using namespace robust;
using sim::Machine;

namespace {

constexpr const char* FUZZ = "RFUZZ";
constexpr const char* LEAF = "RLEAF";
constexpr int BATCHES = 4;
constexpr int CALLS_PER_BATCH = 300;
constexpr uint16_t SCRATCH_PARAS = 0x100;  // 4 KB for path strings
constexpr uint16_t PATH_A = 0x000, PATH_B = 0x400;

enum class Kind { Int, PortIn, PortOut };

struct Call {
    Kind kind = Kind::Int;
    uint8_t vector = 0;
    uint16_t port = 0;
    uint8_t value = 0;
    pc::Regs r{};
    bool waits_for_key = false;
};

std::string describe(const Call& c) {
    std::ostringstream s;
    s << std::hex << std::uppercase;
    if (c.kind == Kind::PortIn) return (s << "IN " << c.port, s.str());
    if (c.kind == Kind::PortOut) return (s << "OUT " << c.port << "," << int(c.value), s.str());
    const pc::Regs& r = c.r;
    s << "INT " << int(c.vector) << "h AX=" << r.ax << " BX=" << r.bx << " CX=" << r.cx << " DX=" << r.dx
      << " SI=" << r.si << " DI=" << r.di << " BP=" << r.bp << " DS=" << r.ds << " ES=" << r.es;
    return s.str();
}

uint32_t linear_of(uint16_t seg, uint16_t off) { return ((uint32_t(seg) << 4) + off) & (sim::MEMORY_SIZE - 1); }

// ---------------------------------------------------------------- argument values

uint16_t any_word(Rng& g) {
    static const uint16_t edges[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFF0, 0xFFFE, 0xFFFF};
    switch (g.below(4)) {
        case 0: return g.below(32);
        case 1: return g.pick(edges);
        default: return g.word();
    }
}

uint8_t any_al(Rng& g) { return g.percent(50) ? uint8_t(g.below(4)) : g.byte(); }

struct Context {
    uint16_t own_psp = 0;
    uint16_t scratch = 0;
    std::vector<uint16_t> own_blocks;  // blocks this program allocated
};

uint16_t any_segment(Rng& g, const Context& c) {
    static const uint16_t places[] = {0x0000, 0x0040, 0x0070, 0xA000, 0xB000, 0xB800, 0xC000,
                                      0xD000, 0xF000, 0xFFFF, 0xFFFF, 0x0200};
    switch (g.below(5)) {
        case 0: return g.word();
        case 1: return c.scratch;
        case 2: return c.own_psp;
        default: return g.pick(places);
    }
}

uint16_t any_offset(Rng& g) {
    switch (g.below(4)) {
        case 0: return uint16_t(0xFF00 + g.below(0x100));  // near the end of the segment
        case 1: return uint16_t(g.below(0x400));
        default: return g.word();
    }
}

// Paths made to wander: devices, dots, separators and drive letters in odd
// places, names that try to climb out of the drive.
std::string any_path(Rng& g) {
    static const char* prefixes[] = {"", "", "C:", "c:", "C:\\", "\\", "/", "C:/", "D:\\", "C:..\\", "\\\\", "C:C:\\"};
    static const char* parts[] = {
        "..", "..", ".", "QM", "SUB", "DATA.BIN", "BIG.DAT", "RLEAF.EXE", "NOTPROG.EXE", "NEW", "N2.TXT", "CON",
        "NUL", "PRN", "AUX", "CON.TXT", "NUL.", "PRN.DAT", "AUX.X", "COM1", "LPT1", "COM2.BAT", "LPT3.X", "A:B",
        "A:", ":", "x/y", "*.*", "*", "?.?", "LONGNAMEXYZ.EXTENSION", "...", "", " ", "ETC", "PASSWD", "x",
        "drive", "\x01", "\xE5X", "\xFF", "A.B.C", "a b", "RFUZZ.EXE", "CLOCK$"};
    static const char* separators[] = {"\\", "\\", "\\", "/", "\\\\"};
    if (g.percent(10)) {
        std::string s;
        for (uint32_t i = 0, n = g.below(200); i < n; ++i) s += char(g.below(255) + 1);
        return s;
    }
    std::string p = g.pick(prefixes);
    for (uint32_t i = 0, n = g.below(7); i < n; ++i) {
        if (i) p += g.pick(separators);
        p += g.pick(parts);
    }
    if (g.percent(10)) p += "\\";
    return p;
}

void put_path(Machine& m, const Context& c, uint16_t off, const std::string& s) {
    uint32_t at = linear_of(c.scratch, off);
    for (size_t i = 0; i < s.size() && i < 0x3FF; ++i) m.mem.write8(at + uint32_t(i), uint8_t(s[i]));
    m.mem.write8(at + uint32_t(s.size() < 0x3FF ? s.size() : 0x3FF), 0);
}

// DS:DX (or another pair) at a generated path in scratch memory, or anywhere.
void path_argument(Rng& g, Machine& m, const Context& c, uint16_t off, uint16_t& seg_reg, uint16_t& off_reg) {
    if (g.percent(75)) {
        put_path(m, c, off, any_path(g));
        seg_reg = c.scratch;
        off_reg = off;
    } else {
        seg_reg = any_segment(g, c);
        off_reg = any_offset(g);
    }
}

// The owner of the block at `seg`, or -1 when `seg` starts no block of the chain.
int owner_of_block(const Machine& m, uint16_t seg) {
    std::vector<McbView> blocks;
    walk_mcbs(m, &blocks);
    for (const McbView& b : blocks)
        if (b.seg + 1 == seg) return b.owner;
    return -1;
}

// ---------------------------------------------------------------- the calls

void dos_call(Rng& g, Machine& m, Context& c, Call& call) {
    // Half the calls go to the functions of DOS 2 to 6 (00h-6Ch), where the
    // work is; the others to any AH at all.
    pc::Regs& r = call.r;
    uint8_t ah;
    do {
        ah = g.percent(50) ? uint8_t(g.below(0x6D)) : g.byte();
    } while (ah == 0x00 || ah == 0x31 || ah == 0x4C);
    r.ax = pc::word(ah, any_al(g));
    r.bx = any_word(g), r.cx = any_word(g), r.dx = any_offset(g);
    r.si = any_offset(g), r.di = any_offset(g), r.bp = any_word(g);
    r.ds = any_segment(g, c), r.es = any_segment(g, c);
    switch (ah) {
        case 0x39: case 0x3A: case 0x3B: case 0x3C: case 0x3D: case 0x41: case 0x43: case 0x4E: case 0x5B:
        case 0x5A: case 0x6C:
            path_argument(g, m, c, PATH_A, r.ds, r.dx);
            if (ah == 0x6C) r.si = r.dx;
            if (ah == 0x3D && g.percent(70)) r.set_al(uint8_t(g.below(3) | (g.percent(20) ? 0x80 : 0)));
            if ((ah == 0x3C || ah == 0x5B) && g.percent(70)) r.cx = uint16_t(g.below(0x28));
            break;
        case 0x56:
            path_argument(g, m, c, PATH_A, r.ds, r.dx);
            path_argument(g, m, c, PATH_B, r.es, r.di);
            break;
        case 0x4B:
            if (g.percent(80)) r.set_al(0);
            path_argument(g, m, c, PATH_A, r.ds, r.dx);
            if (g.percent(30)) put_path(m, c, PATH_A, g.percent(50) ? "C:\\RLEAF.EXE" : "C:\\RFUZZ.EXE");
            break;
        case 0x3F: case 0x40: case 0x42: case 0x44: case 0x45: case 0x46: case 0x57: case 0x3E: case 0x68:
            if (g.percent(70)) r.bx = uint16_t(g.below(25));
            if (ah == 0x40 && r.bx < 5 && g.percent(80)) r.cx = uint16_t(g.below(200));  // the console is slow
            if (ah == 0x42 && g.percent(50)) r.set_al(uint8_t(g.below(3)));
            if (ah == 0x44 && g.percent(70)) r.set_al(uint8_t(g.below(0x12)));
            break;
        case 0x48:
            if (g.percent(60)) r.bx = uint16_t(g.below(0x800));
            break;
        case 0x49: case 0x4A:
            if (g.percent(50) && !c.own_blocks.empty()) r.es = c.own_blocks[g.below(uint32_t(c.own_blocks.size()))];
            if (g.percent(10)) r.es = m.mem.read16(linear_of(c.own_psp, pc::PSP_ENVIRONMENT));
            if (ah == 0x4A && g.percent(10)) r.es = c.own_psp;
            break;
        case 0x0C:
            if (g.percent(50)) r.set_al(g.pick({0x01, 0x06, 0x07, 0x08, 0x0A}));
            break;
        case 0x06:
            if (g.percent(50)) r.set_dl(0xFF);
            break;
        case 0x09:  // a '$' not far off, mostly: a 64 KB string scrolls the screen a thousand times
            if (g.percent(80)) {
                put_path(m, c, PATH_A, any_path(g) + "$");
                r.ds = c.scratch, r.dx = PATH_A;
            }
            break;
        default: break;
    }
    // The random program keeps its parent's blocks, its own PSP and the block
    // it writes its path strings to.
    if (ah == 0x49 || ah == 0x4A) {
        int owner = owner_of_block(m, r.es);
        bool parents = owner >= 0 && owner != c.own_psp && owner != 0;
        if (parents || r.es == c.scratch || (ah == 0x49 && r.es == c.own_psp)) r.es = 0x0300;
        if (ah == 0x4A && r.es == c.own_psp && r.bx < 0x10) r.bx = 0x10;
    }
    uint8_t al = r.al();
    call.waits_for_key = ah == 0x01 || ah == 0x07 || ah == 0x08 || ah == 0x0A || ah == 0x3F ||
                         (ah == 0x0C && (al == 0x01 || al == 0x07 || al == 0x08 || al == 0x0A));
}

void video_call(Rng& g, const Context& c, Call& call) {
    static const uint8_t modes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0D, 0x0E, 0x10, 0x12, 0x13, 0x83};
    pc::Regs& r = call.r;
    uint8_t ah = g.percent(85) ? uint8_t(g.below(0x20)) : g.byte();
    uint8_t al = ah == 0x00 ? (g.percent(80) ? g.pick(modes) : g.byte()) : any_al(g);
    if (ah == 0x00 && g.percent(70)) ah = 0x0E;  // few mode sets: each clears video memory
    if (ah == 0x11 && g.percent(50)) al = 0x30;
    r.ax = pc::word(ah, al);
    r.bx = any_word(g), r.cx = any_word(g), r.dx = any_word(g);
    r.bp = any_offset(g), r.si = any_word(g), r.di = any_offset(g);
    r.ds = any_segment(g, c), r.es = any_segment(g, c);
    if ((ah == 0x09 || ah == 0x0A || ah == 0x13) && g.percent(70)) r.cx = uint16_t(g.below(300));
}

void keyboard_call(Rng& g, Call& call) {
    static const uint8_t functions[] = {0x00, 0x01, 0x01, 0x02, 0x03, 0x05, 0x05, 0x10, 0x11, 0x12, 0x09, 0x0A, 0xFF};
    pc::Regs& r = call.r;
    uint8_t ah = g.percent(80) ? g.pick(functions) : g.byte();
    r.ax = pc::word(ah, any_al(g));
    r.bx = any_word(g), r.cx = any_word(g), r.dx = any_word(g);
    // Key words that would make line input go on: nothing with Ctrl or Alt.
    if (ah == 0x05) r.cx = g.percent(50) ? 0x1C0D : uint16_t(0x1E61 + g.below(3));
    call.waits_for_key = ah == 0x00 || ah == 0x10;
}

void bios_call(Rng& g, const Context& c, uint8_t vector, Call& call) {
    pc::Regs& r = call.r;
    r.ax = any_word(g), r.bx = any_word(g), r.cx = any_word(g), r.dx = any_word(g);
    r.si = any_word(g), r.di = any_offset(g), r.bp = any_word(g);
    r.ds = any_segment(g, c), r.es = any_segment(g, c);
    switch (vector) {
        case 0x13: r.set_ah(g.percent(80) ? uint8_t(g.below(0x1C)) : g.byte()); break;
        case 0x15: {
            static const uint8_t functions[] = {0x4F, 0x86, 0x88, 0x85, 0xC0, 0x90, 0x91, 0x24, 0x87, 0x41};
            r.set_ah(g.percent(80) ? g.pick(functions) : g.byte());
            if (r.ah() == 0x86 && g.percent(90)) r.cx = uint16_t(g.below(4));  // up to 4 s; now and then 71 min
            break;
        }
        case 0x1A: r.set_ah(g.percent(80) ? uint8_t(g.below(8)) : g.byte()); break;
        case 0x2F: {
            static const uint16_t functions[] = {0x1600, 0x4680, 0x1680, 0x1A00, 0x4300, 0xAE00};
            if (g.percent(60)) r.ax = g.pick(functions);
            break;
        }
        case 0x33: r.ax = g.percent(85) ? uint16_t(g.below(0x25)) : any_word(g); break;
    }
}

void port_call(Rng& g, Call& call) {
    static const uint16_t ports[] = {0x20, 0x21, 0x40, 0x41, 0x42, 0x43, 0x60, 0x61, 0x64, 0x3B4, 0x3B5, 0x3BA,
                                     0x3C0, 0x3C1, 0x3C2, 0x3C4, 0x3C5, 0x3C6, 0x3C7, 0x3C8, 0x3C9, 0x3CC,
                                     0x3CE, 0x3CF, 0x3D4, 0x3D5, 0x3DA, 0x70, 0x71, 0x201, 0x378};
    call.kind = g.percent(50) ? Kind::PortIn : Kind::PortOut;
    call.port = g.percent(75) ? g.pick(ports) : g.word();
    call.value = g.byte();
}

Call generate(Rng& g, Machine& m, Context& c) {
    Call call;
    call.kind = Kind::Int;
    uint32_t roll = g.below(100);
    if (roll < 45) {
        call.vector = 0x21;
        dos_call(g, m, c, call);
    } else if (roll < 57) {
        call.vector = 0x10;
        video_call(g, c, call);
    } else if (roll < 63) {
        call.vector = 0x16;
        keyboard_call(g, call);
    } else if (roll < 87) {
        static const uint8_t vectors[] = {0x13, 0x15, 0x1A, 0x2F, 0x33, 0x33};
        call.vector = g.pick(vectors);
        bios_call(g, c, call.vector, call);
    } else {
        port_call(g, call);
    }
    call.r.flags = g.percent(50) ? pc::FLAG_CF : 0;
    return call;
}

// ---------------------------------------------------------------- what a call may write

// The caller's memory a call may fill with data: its buffers as DOS and the
// BIOS define them. Everything else the calls change is the machine's own.
std::vector<Range> buffers_written(const Machine& m, const Call& call) {
    std::vector<Range> out;
    if (call.kind != Kind::Int) return out;
    const pc::Regs& r = call.r;
    auto at = [](uint16_t seg, uint16_t off, uint32_t n) { return Range{linear_of(seg, off), n}; };
    if (call.vector == 0x21) {
        switch (r.ah()) {
            case 0x3F: out.push_back(at(r.ds, r.dx, r.cx)); break;
            case 0x47: out.push_back(at(r.ds, r.si, 64)); break;
            case 0x4E:
            case 0x4F: out.push_back(at(m.dos->dta.seg, m.dos->dta.off, 43)); break;
            case 0x0A: out.push_back(at(r.ds, r.dx, 2u + m.mem.read8(linear_of(r.ds, r.dx)) + 1u)); break;
            case 0x0C:
                if (r.al() == 0x0A) out.push_back(at(r.ds, r.dx, 2u + m.mem.read8(linear_of(r.ds, r.dx)) + 1u));
                break;
        }
    } else if (call.vector == 0x10 && r.ah() == 0x10) {
        if (r.al() == 0x09) out.push_back(at(r.es, r.dx, 17));
        if (r.al() == 0x17) out.push_back(at(r.es, r.dx, 3u * 256));
    }
    return out;
}

// Bytes the machine needs to go on, and that a buffer of the program may cover.
struct Guarded {
    struct Piece {
        uint32_t start;
        std::vector<uint8_t> bytes;
    };
    std::vector<Piece> pieces;
    void add(Machine& m, uint32_t from, uint32_t length) {
        if (from + length > sim::MEMORY_SIZE) length = sim::MEMORY_SIZE - from;
        const uint8_t* p = m.mem.at(from);
        pieces.push_back(Piece{from, std::vector<uint8_t>(p, p + length)});
    }
};

uint32_t block_bytes(const Machine& m, uint16_t seg) {
    return uint32_t(m.mem.read16((uint32_t(uint16_t(seg - 1)) << 4) + 3)) * 16;
}

Guarded guard(Machine& m, const Context& c) {
    Guarded g;
    std::vector<McbView> blocks;
    walk_mcbs(m, &blocks);
    for (const McbView& b : blocks) g.add(m, uint32_t(b.seg) << 4, 16);
    uint16_t root = m.dos->root_psp;
    for (uint16_t psp : {c.own_psp, root}) {
        g.add(m, uint32_t(psp) << 4, 0x100);
        uint16_t env = m.mem.read16((uint32_t(psp) << 4) + pc::PSP_ENVIRONMENT);
        uint32_t size = block_bytes(m, env);
        g.add(m, uint32_t(env) << 4, size < 0x800 ? size : 0x800);
    }
    g.add(m, linear_of(0x0070, 0), 0x20);  // InDOS and its neighbours
    return g;
}

// Puts back what the program's own buffers wrote over; returns how many bytes.
int undo_own_writes(Machine& m, const Guarded& g, const std::vector<Range>& written) {
    int n = 0;
    for (const Guarded::Piece& piece : g.pieces) {
        const uint8_t* now = m.mem.at(piece.start);
        if (std::equal(piece.bytes.begin(), piece.bytes.end(), now)) continue;
        for (uint32_t i = 0; i < piece.bytes.size(); ++i) {
            uint32_t a = piece.start + i;
            if (now[i] == piece.bytes[i]) continue;
            for (const Range& w : written) {
                if (w.contains(a)) {
                    m.mem.write8(a, piece.bytes[i]);
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

// ---------------------------------------------------------------- the program

struct Fuzzer {
    Rng rng{0};
    BootState boot;
    std::vector<uint8_t> vectors;  // the vector table as the program found it
    int batch = 0;
    int calls_done = 0;
    std::string current;  // the call under way
    int repaired_bytes = 0;
    std::vector<std::string> failures;
};

void issue(Machine& m, Call& call) {
    switch (call.kind) {
        case Kind::PortIn: pc::inb(call.port); return;
        case Kind::PortOut: pc::outb(call.port, call.value); return;
        case Kind::Int: pc::int86(call.vector, call.r); return;
    }
    (void)m;
}

void restore_vectors(Machine& m, const std::vector<uint8_t>& vectors) {
    for (uint32_t a = 0; a < vectors.size(); ++a) m.mem.write8(a, vectors[a]);
}

int fuzz_program(Fuzzer& f) {
    Machine& m = Machine::current();
    Context c;
    c.own_psp = pc::dos_get_psp();
    std::string tail = sim::read_asciiz(m, c.own_psp, pc::PSP_TAIL, 126);
    if (tail.rfind(" ran\r", 0) != 0) return 3;  // started by a random exec: nothing to do
    uint16_t largest = 0;
    if (pc::dos_allocate(SCRATCH_PARAS, c.scratch, largest)) return 9;
    f.vectors.resize(0x400);
    for (uint32_t a = 0; a < 0x400; ++a) f.vectors[a] = m.mem.read8(a);
    for (int i = 0; i < CALLS_PER_BATCH; ++i) {
        Call call = generate(f.rng, m, c);
        Call before = call;
        std::vector<Range> written = buffers_written(m, call);
        Guarded guarded = guard(m, c);
        bool chain_was_whole = walk_mcbs(m);
        if (call.waits_for_key) make_enter_arrive(m, f.boot, sim::ms_to_clocks(5));
        if (call.vector == 0x33 && f.rng.percent(20)) {  // events for a handler set with 0Ch
            sim::mouse_move_to(m, int(f.rng.below(640)), int(f.rng.below(480)));
            if (f.rng.percent(50)) sim::mouse_press(m, sim::MOUSE_LEFT);
            else sim::mouse_release(m, sim::MOUSE_LEFT);
        }
        f.current = describe(call);
        issue(m, call);
        f.calls_done = i + 1;
        if (call.kind == Kind::Int && call.vector == 0x21 && call.r.carry() == false && before.r.ah() == 0x48)
            c.own_blocks.push_back(call.r.ax);

        restore_vectors(m, f.vectors);
        if (m.dos->current_psp != c.own_psp) pc::dos_set_psp(c.own_psp);
        f.repaired_bytes += undo_own_writes(m, guarded, written);
        std::string why;
        if (chain_was_whole && !walk_mcbs(m, nullptr, &why))
            f.failures.push_back("batch " + std::to_string(f.batch) + " call " + std::to_string(i) + " (" +
                                 describe(before) + ") broke the MCB chain: " + why);
        if (sim::indos(m) != 0)
            f.failures.push_back("batch " + std::to_string(f.batch) + " call " + std::to_string(i) + " (" +
                                 describe(before) + ") left InDOS at " + std::to_string(sim::indos(m)));
        if (f.failures.size() > 5) return 8;
    }
    // What the front end shows, whatever state the calls left (the CRTC
    // start, the BIOS cursor fields), with the font vectors on garbage too.
    for (uint8_t n : {0x1F, 0x43}) m.set_vector(n, pc::FarPtr{f.rng.word(), f.rng.word()});
    sim::screen_text(m);
    sim::screen_pixels(m);
    sim::screen_cursor(m);
    restore_vectors(m, f.vectors);
    return 0;
}

void leaf_program() {
    sim::programs().add(sim::Program{LEAF, [] { return 0x42; }, 64, 64});
}

void put_drive_files(sim::Pc& pc, Rng& g) {
    std::string data(4096, '\0'), big(70000, '\0');
    for (char& ch : data) ch = char(g.byte());
    for (char& ch : big) ch = char(g.byte());
    pc.put_file("C:\\DATA.BIN", data);
    pc.put_file("C:\\BIG.DAT", big);
    pc.put_file("C:\\NOTPROG.EXE", "MZ this is no program of ours");
    pc.put_file("C:\\QM\\Q.TXT", "q");
    pc.put_file("C:\\SUB\\S.TXT", "s");
    pc.install_program("C:\\RLEAF.EXE", LEAF);
    pc.install_program("C:\\RFUZZ.EXE", FUZZ);
}

class RandomCalls : public ::testing::TestWithParam<uint64_t> {};

TEST_P(RandomCalls, LeaveTheMachineWorking) {
    Sandbox box;
    auto outside_before = box.outside();
    Fuzzer f;
    f.rng.state = GetParam();
    register_check_program();
    leaf_program();
    sim::programs().add(sim::Program{FUZZ, [&f] { return fuzz_program(f); }, 1024, 1024});
    {
        sim::Pc pc(box.drive());
        f.boot.take(pc.machine());
        for (f.batch = 0; f.batch < BATCHES; ++f.batch) {
            put_drive_files(pc, f.rng);
            f.calls_done = 0;
            int code = pc.run("C:\\RFUZZ.EXE ran", 4 * 3600 * sim::SECOND);
            // A call may end the program itself (a vector it set to INT 20h,
            // say); it must have ended, though, and the machine still work.
            ASSERT_NE(code, -1) << "seed " << GetParam() << " batch " << f.batch << " hangs in call "
                                << f.calls_done << ": " << f.current;
            EXPECT_TRUE(code == 0 || f.calls_done < CALLS_PER_BATCH) << "exit code " << code;
            for (const std::string& failure : f.failures) ADD_FAILURE() << "seed " << GetParam() << ": " << failure;
            f.failures.clear();
            f.boot.restore(pc.machine());
            expect_healthy(pc, "seed " + std::to_string(GetParam()) + " after batch " + std::to_string(f.batch));
        }
    }
    EXPECT_EQ(box.outside(), outside_before) << "the host outside the drive folder changed";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCalls, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
