// Legal but pathological sequences: each must leave the machine working.
#include <cstring>
#include <fstream>

#include "pc/ports.h"
#include "sim/boot.h"
#include "sim/dos/files.h"
#include "tests/robustness/robustness.h"

using namespace robust;
using sim::Machine;
using sim::Pc;

namespace {

pc::Regs dos(uint16_t ax, pc::Regs r = pc::Regs{}) {
    r.ax = ax;
    pc::int86(0x21, r);
    return r;
}

int error_of(const pc::Regs& r) { return r.carry() ? r.ax : 0; }

// Paragraphs no block owns, headers of free blocks included (DOS joins free
// neighbours only when it next allocates).
uint32_t free_paragraphs(const Machine& m) {
    std::vector<McbView> blocks;
    walk_mcbs(m, &blocks);
    uint32_t n = 0;
    for (const McbView& b : blocks)
        if (b.owner == 0) n += b.size + 1u;
    return n;
}

// ---------------------------------------------------------------- exec to the memory limit

struct Nesting {
    int running = 0;
    int deepest = 0;
    int bottom_error = -1;
    int wrong_exit_codes = 0;
    int reported_success_without_child = 0;
};
Nesting nesting;

TEST(Pathological, NestedExecRunsUntilMemoryIsGone) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    nesting = Nesting{};
    pc.add_program("NEST", [] {
        int level = ++nesting.running;
        if (level > nesting.deepest) nesting.deepest = level;
        int err = pc::dos_exec("C:\\NEST.EXE", "");
        if (err) {
            nesting.bottom_error = err;
        } else if (nesting.deepest == level) {
            ++nesting.reported_success_without_child;
        } else if ((pc::dos_child_exit_code() & 0xFF) != ((level + 1) & 0xFF)) {
            ++nesting.wrong_exit_codes;
        }
        --nesting.running;
        return level & 0xFF;
    }, 16, 16);
    uint32_t free_before = free_paragraphs(pc.machine());
    EXPECT_EQ(pc.run("NEST"), 1);
    // Each level takes a PSP, a start-up stack and its environment: some
    // 90 paragraphs of 40 000, so hundreds of levels fit.
    EXPECT_GT(nesting.deepest, 300);
    EXPECT_EQ(nesting.bottom_error, pc::DOSERR_NO_MEMORY);
    EXPECT_EQ(nesting.reported_success_without_child, 0);
    EXPECT_EQ(nesting.wrong_exit_codes, 0);
    EXPECT_EQ(free_paragraphs(pc.machine()), free_before);
    expect_healthy(pc, "after nesting");
}

// Each level execs the next from inside 48 nested calls of its own handler,
// each with a buffer on the stack: the host stack runs short before memory
// does, and the exec that would go too deep fails as if memory had run out.
struct DeepGlobals {
    int depth;
};

void deep_handler(pc::Regs& r) {
    auto& g = pc::globals_as<DeepGlobals>();
    uint8_t buffer[768];  // a handler with a buffer of its own on the stack
    pc::far_read(pc::FarPtr{0, pc::BDA_SEG}, buffer, sizeof buffer);
    r.si = buffer[0x6C];
    if (++g.depth < 48) {
        pc::int86(0x60, r);
        return;
    }
    int err = pc::dos_exec("C:\\DEEP.EXE", "");
    if (err) nesting.bottom_error = err;
    else if ((pc::dos_child_exit_code() & 0xFF) != ((nesting.running + 1) & 0xFF)) ++nesting.wrong_exit_codes;
}

TEST(Pathological, ExecFromDeepInsideHandlersStopsBeforeTheHostStackEnds) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    nesting = Nesting{};
    pc.add_program("DEEP", [] {
        int level = ++nesting.running;
        if (level > nesting.deepest) nesting.deepest = level;
        pc::FarPtr old = pc::dos_get_vector(0x60);
        pc::dos_set_vector(0x60, pc::make_entry(&deep_handler));
        pc::Regs r{};
        pc::int86(0x60, r);
        pc::dos_set_vector(0x60, old);
        --nesting.running;
        return level & 0xFF;
    }, 16, 16);
    uint32_t free_before = free_paragraphs(pc.machine());
    EXPECT_EQ(pc.run("DEEP"), 1);
    EXPECT_GT(nesting.deepest, 20);
    EXPECT_EQ(nesting.bottom_error, pc::DOSERR_NO_MEMORY);
    EXPECT_EQ(nesting.wrong_exit_codes, 0);
    EXPECT_EQ(nesting.running, 0);
    EXPECT_EQ(free_paragraphs(pc.machine()), free_before);
    expect_healthy(pc, "after deep nesting");
}

// ---------------------------------------------------------------- freeing the caller's own PSP

struct FreerGlobals {
    uint32_t marks;
};

TEST(Pathological, ProgramThatFreesItsOwnPspRunsOnAndEnds) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    std::vector<int> got;
    pc.add_program("RLEAF", [] { return 0x42; }, 64, 64);
    pc.add_program("SELFFREE", [&] {
        auto& g = pc::globals_as<FreerGlobals>();
        uint16_t psp = pc::dos_get_psp();
        g.marks = 1;
        got.push_back(pc::dos_free(psp));
        g.marks += 2;  // its memory is free now but still its own to use, as on DOS
        uint16_t h = 0, done = 0;
        got.push_back(pc::dos_create("C:\\AFTER.TXT", 0, h));
        got.push_back(pc::dos_write(h, "after", 5, done));
        got.push_back(pc::dos_close(h));
        got.push_back(pc::dos_exec("C:\\RLEAF.EXE", ""));  // may land on the freed PSP
        got.push_back(pc::dos_child_exit_code());
        got.push_back(int(pc::globals_as<FreerGlobals>().marks));
        return 7;
    });
    EXPECT_EQ(pc.run("SELFFREE"), 7);
    EXPECT_EQ(got, (std::vector<int>{0, 0, 0, 0, 0, 0x42, 3}));
    EXPECT_EQ(pc.file("C:\\AFTER.TXT"), "after");
    expect_healthy(pc, "after a program freed its PSP");
}

// A resident handler that frees its own memory when called, the usual way
// of removing oneself; it goes on to use its globals before it returns.
struct SelfRemoverGlobals {
    uint16_t psp;
    uint8_t calls;
};

void self_removing_handler(pc::Regs& r) {
    r.ax = uint16_t(pc::dos_free(pc::globals_as<SelfRemoverGlobals>().psp));
    auto& g = pc::globals_as<SelfRemoverGlobals>();  // still its own until it returns
    ++g.calls;
    pc::pokeb(pc::BDA_SEG, 0xF0, g.calls);  // the intra-application area
}

TEST(Pathological, ResidentHandlerFreesItsOwnMemoryWhileItRuns) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    pc.add_program("SELFREM", []() -> int {
        pc::globals_as<SelfRemoverGlobals>().psp = pc::dos_get_psp();
        pc::dos_set_vector(0x60, pc::make_entry(&self_removing_handler));
        pc::dos_keep_resident(0, 0x100);
    });
    std::vector<int> got;
    int strays = 0;
    pc.add_program("CALLER", [&] {
        pc::Regs r{};
        pc::int86(0x60, r);
        got.push_back(r.ax);
        got.push_back(pc::peekb(pc::BDA_SEG, 0xF0));
        strays = Machine::current().stray_calls;
        pc::int86(0x60, r);  // the program has ended: nothing answers there
        got.push_back(pc::peekb(pc::BDA_SEG, 0xF0));
        strays = Machine::current().stray_calls - strays;
        return 0;
    });
    EXPECT_EQ(pc.run("SELFREM"), 0);
    EXPECT_EQ(pc.run("CALLER"), 0);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(strays, 1);
    pc.machine().set_vector(0x60, pc::FarPtr{});
    expect_healthy(pc, "after a resident program removed itself");
}

// A resident handler that ends the program that called it, with 4Ch: the
// resident copy stays, and answers the next caller.
void exiting_handler(pc::Regs&) { pc::dos_exit(9); }

TEST(Pathological, ResidentHandlerEndsItsCaller) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    pc.add_program("KILLER", []() -> int {
        pc::dos_set_vector(0x60, pc::make_entry(&exiting_handler));
        pc::dos_keep_resident(0, 0x100);
    });
    pc.add_program("VICTIM", [] {
        pc::Regs r{};
        pc::int86(0x60, r);
        return 1;  // not reached
    });
    EXPECT_EQ(pc.run("KILLER"), 0);
    EXPECT_EQ(pc.run("VICTIM"), 9);
    EXPECT_EQ(pc.run("VICTIM"), 9);
    pc.machine().set_vector(0x60, pc::FarPtr{});
    expect_healthy(pc, "after a resident handler ended its callers");
}

// ---------------------------------------------------------------- vectors and handlers

TEST(Pathological, EveryVectorGarbageCountsStrayCalls) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    int strays = 0;
    int write_result = -1;
    pc.add_program("GARBAGE", [&] {
        Machine& m = Machine::current();
        std::vector<uint8_t> saved(0x400);
        for (uint16_t a = 0; a < 0x400; ++a) saved[a] = pc::peekb(0, a);
        int before = m.stray_calls;
        for (int n = 0; n < 256; ++n) {  // 21h last, so that 25h still answers
            uint8_t v = uint8_t(n == 255 ? 0x21 : n >= 0x21 ? n + 1 : n);
            pc::Regs r{};
            r.ds = uint16_t(0x1234 + v);
            r.dx = uint16_t(0x5678 - v);
            dos(uint16_t(0x2500 | v), r);
        }
        for (int n = 0; n < 256; ++n) {
            pc::Regs r{};
            r.ax = 0x4C00;  // nothing may end the program: nothing answers
            pc::int86(uint8_t(n), r);
        }
        strays = m.stray_calls - before;
        for (uint16_t a = 0; a < 0x400; ++a) pc::pokeb(0, a, saved[a]);
        for (int i = 0; i < 8; ++i) pc::send_eoi();  // a timer tick went astray without one
        uint16_t h = 0, done = 0;
        write_result = pc::dos_create("C:\\OK.TXT", 0, h) || pc::dos_write(h, "ok", 2, done) || pc::dos_close(h);
        return 0;
    });
    EXPECT_EQ(pc.run("GARBAGE"), 0);
    EXPECT_GE(strays, 256);
    EXPECT_EQ(write_result, 0);
    EXPECT_EQ(pc.file("C:\\OK.TXT"), "ok");
    expect_healthy(pc, "after garbage vectors");
}

// The timer interrupt on DOS's terminate entry: every tick ends the running
// program, and with none running the tick has nothing to end.
TEST(Pathological, TimerVectorOnTerminateEndsProgramsAndNothingElse) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    Machine& m = pc.machine();
    pc::FarPtr timer = m.vector(0x08);
    pc.add_program("WAITER", [] {
        pc::dos_set_vector(0x08, pc::dos_get_vector(0x20));
        pc::Regs r{};
        pc::int86(0x16, r);  // waits for a key; the next tick ends the program
        return 1;
    });
    EXPECT_EQ(pc.run("WAITER"), 0);
    EXPECT_EQ(m.vector(0x08), m.vector(0x20));
    // The tick that ended it was never acknowledged; once it is, the next
    // tick finds no program to end (and is not acknowledged either).
    m.out(pc::PORT_PIC_COMMAND, pc::PIC_EOI);
    int strays = m.stray_calls;
    pc.advance(sim::SECOND);
    EXPECT_EQ(m.stray_calls - strays, 1);
    m.set_vector(0x08, timer);
    for (int i = 0; i < 8; ++i) m.out(pc::PORT_PIC_COMMAND, pc::PIC_EOI);
    expect_healthy(pc, "after the timer ended programs");
}

struct ChainGlobals {
    int depth;
    int deepest;
};

void chain_to_itself(pc::Regs& r) {
    auto& g = pc::globals_as<ChainGlobals>();
    if (++g.depth > g.deepest) g.deepest = g.depth;
    pc::jump_to(pc::dos_get_vector(0x60), r);  // the vector names this handler
    --g.depth;
}

void call_itself(pc::Regs& r) {
    auto& g = pc::globals_as<ChainGlobals>();
    if (++g.depth > g.deepest) g.deepest = g.depth;
    pc::int86(0x61, r);
    --g.depth;
}

TEST(Pathological, HandlersThatChainToThemselvesStopAtTheDepthGuard) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    std::vector<int> got;
    int strays = 0;
    pc.add_program("LOOPER", [&] {
        auto& g = pc::globals_as<ChainGlobals>();
        int before = Machine::current().stray_calls;
        pc::dos_set_vector(0x60, pc::make_entry(&chain_to_itself));
        pc::dos_set_vector(0x61, pc::make_entry(&call_itself));
        for (uint8_t n : {0x60, 0x61}) {
            g.depth = g.deepest = 0;
            pc::Regs r{};
            r.ax = 0x1234;
            pc::int86(n, r);
            got.push_back(g.depth);
            got.push_back(g.deepest > 8 && g.deepest <= 64);
            got.push_back(r.ax);
        }
        strays = Machine::current().stray_calls - before;
        pc::dos_set_vector(0x60, pc::FarPtr{});
        pc::dos_set_vector(0x61, pc::FarPtr{});
        return 0;
    });
    EXPECT_EQ(pc.run("LOOPER"), 0);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 0x1234, 0, 1, 0x1234}));
    EXPECT_GE(strays, 2);  // the deepest calls, and what they called in turn
    expect_healthy(pc, "after self-chaining handlers");
}

// The platform's exit does not return, even when INT 21h leads nowhere.
TEST(Pathological, ExitWithDosUnreachableStillEndsTheProgram) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    Machine& m = pc.machine();
    pc::FarPtr dos_entry = m.vector(0x21);
    pc.add_program("LOST", []() -> int {
        pc::pokew(0, 0x21 * 4, 0x1111);
        pc::pokew(0, 0x21 * 4 + 2, 0x2222);
        pc::dos_exit(5);
    });
    EXPECT_EQ(pc.run("LOST"), 5);
    m.set_vector(0x21, dos_entry);
    expect_healthy(pc, "after an exit with DOS unreachable");
}

// A program that zeroes its handle table names CON twenty times; its exit
// closes them all, and the console stays open for everyone else.
TEST(Pathological, ZeroedHandleTableDoesNotCloseTheConsole) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    pc.add_program("ZEROJFT", [] {
        uint16_t psp = pc::dos_get_psp();
        for (uint16_t h = 0; h < 20; ++h) pc::pokeb(psp, uint16_t(pc::PSP_HANDLES + h), 0);
        return 0;
    });
    int written = -1;
    pc.add_program("HELLO", [&] {
        uint16_t done = 0;
        written = pc::dos_write(pc::STDOUT, "hello", 5, done) ? -1 : done;
        return 0;
    });
    EXPECT_EQ(pc.run("ZEROJFT"), 0);
    EXPECT_EQ(pc.run("ZEROJFT"), 0);
    EXPECT_EQ(pc.run("HELLO"), 0);
    EXPECT_EQ(written, 5);
    EXPECT_NE(pc.dos().captured_output.find("hello"), std::string::npos);
    expect_healthy(pc, "after zeroed handle tables");
}

// ---------------------------------------------------------------- data at the edges

TEST(Pathological, ZeroAndFullSegmentReadsAndWrites) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    std::vector<int> got;
    std::string host_buffer(0xFFFF, '\0'), host_back(0xFFFF, '\0');
    for (size_t i = 0; i < host_buffer.size(); ++i) host_buffer[i] = char(i * 13 + i / 256);
    pc.add_program("EDGES", [&] {
        uint16_t a = 0, b = 0, largest = 0, h = 0, done = 0;
        pc::dos_allocate(0x1000, a, largest);
        pc::dos_allocate(0x1000, b, largest);
        for (uint32_t i = 0; i < 0xFFFF; ++i) pc::pokeb(a, uint16_t(i), uint8_t(i ^ (i >> 8)));
        pc::dos_create("C:\\EDGE.DAT", 0, h);
        pc::Regs r{};
        r.bx = h, r.cx = 0xFFFF, r.ds = a, r.dx = 0;
        got.push_back(dos(0x4000, r).ax);  // 65535 bytes out of a 64 KB block
        r.cx = 0, r.dx = 0;
        uint32_t pos = 0;
        pc::dos_seek(h, pc::SEEK_FROM_START, 0, pos);
        r.ds = b;
        got.push_back(dos(0x3F00, r).ax);  // nothing read, nothing moved
        pc::dos_seek(h, pc::SEEK_FROM_CURRENT, 0, pos);
        got.push_back(int(pos));
        r.cx = 0xFFFF;
        got.push_back(dos(0x3F00, r).ax);
        bool same = true;
        for (uint32_t i = 0; i < 0xFFFF; ++i) same = same && pc::peekb(b, uint16_t(i)) == pc::peekb(a, uint16_t(i));
        got.push_back(same);
        pc::dos_seek(h, pc::SEEK_FROM_START, 100, pos);
        r.cx = 0;
        got.push_back(error_of(dos(0x4000, r)));  // a 0-byte write cuts the file here
        pc::dos_seek(h, pc::SEEK_FROM_START, 300, pos);
        got.push_back(error_of(dos(0x4000, r)));  // ... or extends it to here
        pc::dos_close(h);
        // The same through the platform's calls, which copy through a transfer segment.
        pc::dos_create("C:\\HOST.DAT", 0, h);
        got.push_back(pc::dos_write(h, host_buffer.data(), 0xFFFF, done));
        got.push_back(done);
        pc::dos_seek(h, pc::SEEK_FROM_START, 0, pos);
        got.push_back(pc::dos_read(h, host_back.data(), 0xFFFF, done));
        got.push_back(done);
        got.push_back(pc::dos_read(h, host_back.data(), 0, done));
        got.push_back(done);
        pc::dos_close(h);
        return 0;
    });
    EXPECT_EQ(pc.run("EDGES"), 0);
    EXPECT_EQ(got, (std::vector<int>{0xFFFF, 0, 0, 0xFFFF, 1, 0, 0, 0, 0xFFFF, 0, 0xFFFF, 0, 0}));
    std::string edge = pc.file("C:\\EDGE.DAT").value_or("");
    ASSERT_EQ(edge.size(), 300u);
    EXPECT_EQ(edge.substr(100), std::string(200, '\0'));
    EXPECT_EQ(host_back, host_buffer);
    expect_healthy(pc, "after edge-sized transfers");
}

// A write far beyond the end extends the file with zeros, up to the size the
// drive holds; a write past that writes nothing, as on a full disk.
TEST(Pathological, SeekFarBeyondTheEndThenWrite) {
    Sandbox box;
    Pc pc(box.drive());
    register_check_program();
    std::vector<int> got;
    pc.put_file("C:\\SMALL.DAT", "0123456789");
    pc.add_program("FAR", [&] {
        uint16_t h = 0, done = 0;
        uint32_t pos = 0;
        pc::dos_open("C:\\SMALL.DAT", pc::OPEN_READWRITE, h);
        pc::dos_seek(h, pc::SEEK_FROM_START, 100000, pos);
        got.push_back(pc::dos_write(h, "x", 1, done));
        got.push_back(done);
        for (int32_t far : {int32_t(sim::MAX_FILE_SIZE) + 5, -1, int32_t(0x7FFFFFF0)}) {
            pc::dos_seek(h, pc::SEEK_FROM_START, far, pos);
            got.push_back(pc::dos_write(h, "yz", 2, done));
            got.push_back(done);
            got.push_back(pc::dos_write(h, "", 0, done));  // CX = 0: cut or extend here
            got.push_back(pc::dos_read(h, nullptr, 0, done));
        }
        pc::dos_seek(h, pc::SEEK_FROM_START, int32_t(sim::MAX_FILE_SIZE) - 1, pos);
        got.push_back(pc::dos_write(h, "yz", 2, done));
        got.push_back(done);  // only the byte that fits
        pc::dos_close(h);
        got.push_back(pc::dos_exec("C:\\SMALL.DAT", ""));  // looks at its start only
        return 0;
    });
    EXPECT_EQ(pc.run("FAR"), 0);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, pc::DOSERR_BAD_FORMAT}));
    auto size = std::filesystem::file_size(box.drive() / "SMALL.DAT");
    EXPECT_EQ(size, sim::MAX_FILE_SIZE);
    std::ifstream in(box.drive() / "SMALL.DAT", std::ios::binary);
    std::string head(100001, '\0');
    in.read(head.data(), long(head.size()));
    EXPECT_EQ(head.substr(0, 10), "0123456789");
    EXPECT_EQ(head.substr(10, 99990), std::string(99990, '\0'));
    EXPECT_EQ(head[100000], 'x');
    expect_healthy(pc, "after far writes");
}

// ---------------------------------------------------------------- a destroyed MCB chain

struct Corruption {
    const char* what;
    bool at_free_rest;   // the free block after the caller's two, or the first of them
    uint8_t type;
    int size;            // written unless -1
    std::vector<int> answers;  // allocate small, allocate large, free, resize, exec
};

TEST(Pathological, DestroyedChainNeverLeadsOutOfMemory) {
    const int D = pc::DOSERR_MCB_DESTROYED, N = pc::DOSERR_NO_MEMORY;
    const Corruption cases[] = {
        {"type garbage", false, 'X', -1, {D, D, D, D, D}},
        {"size wraps past FFFFh", false, 'M', 0xFFF0, {D, D, D, D, D}},
        {"size zero, garbage behind", false, 'M', 0x0000, {D, D, D, N, D}},
        {"last block runs past the top", true, 'Z', 0xFFFF, {D, D, 0, 0, D}},
        {"middle block runs past the top", true, 'M', 0xC000, {D, D, 0, 0, D}},
        {"last block ends early", true, 'Z', 0x0010, {N, N, 0, 0, N}},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        Pc pc(box.drive());
        register_check_program();
        pc.add_program("RLEAF", [] { return 0x42; }, 64, 64);
        std::vector<int> got;
        pc.add_program("BREAKER", [&] {
            uint16_t a = 0, b = 0, largest = 0, seg = 0;
            pc::dos_allocate(0x20, a, largest);
            pc::dos_allocate(0x20, b, largest);
            uint16_t first = uint16_t(a - 1);
            std::vector<uint8_t> saved;
            for (uint32_t i = 0; i < 0x800; ++i) saved.push_back(pc::peekb(first, uint16_t(i)));
            uint16_t mcb = c.at_free_rest ? uint16_t(b + 0x20) : first;
            pc::pokeb(mcb, 0, c.type);
            if (c.size >= 0) pc::pokew(mcb, 3, uint16_t(c.size));
            got.push_back(pc::dos_allocate(0x100, seg, largest));
            got.push_back(pc::dos_allocate(0x8000, seg, largest));
            got.push_back(pc::dos_free(b));
            got.push_back(pc::dos_resize(a, 0x30, largest));
            got.push_back(pc::dos_exec("C:\\RLEAF.EXE", ""));
            for (uint32_t i = 0; i < saved.size(); ++i) pc::pokeb(first, uint16_t(i), saved[i]);  // repaired
            return 0;
        });
        EXPECT_EQ(pc.run("BREAKER"), 0);
        EXPECT_EQ(got, c.answers);
        expect_healthy(pc, c.what);
    }
}

}  // namespace
