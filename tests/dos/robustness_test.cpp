// Bad calls: every one answers as DOS does and the machine carries on.
#include "tests/dos/dos_test.h"

using namespace sim;
using namespace dostest;

namespace {

// One call as raw registers. With an error of 0 or more the answer must have carry set and that
// number in AX; the text names the case when a check fails.
struct BadCall {
    const char* what;
    pc::Regs regs;
    int error;  // expected DOS error; -1: CF may be anything, only AL = 0 is checked
};

// Registers not named stay zero. The segments come last, so a call that needs ES alone, as 49h
// does, spells out the zeros before it.
pc::Regs regs(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t ds = 0, uint16_t es = 0) {
    pc::Regs r{};
    r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx, r.ds = ds, r.es = es;
    return r;
}

// Works on a copy. Rename (56h) takes its new name at ES:DI, which regs() cannot set.
pc::Regs with_di(pc::Regs r, uint16_t di) {
    r.di = di;
    return r;
}

// A path in scratch memory that runs `length` characters before its NUL.
uint16_t long_path_at(uint16_t off, size_t length) {
    // Each full part is a valid eight-letter name, so it is the length that makes the path bad.
    // For 200: 3 characters and 22 pieces of 9 make 201, and the cut brings it to 200.
    std::string p = "C:\\";
    while (p.size() < length) p += "ABCDEFGH\\";
    p.resize(length);
    put_string(p, off);
    return off;
}

constexpr uint16_t SEG = SCRATCH_SEG;
// The areas lie 1000h bytes apart, more than the 201 bytes of the long path or the 300 filled at
// NO_NUL, so they do not overlap.
constexpr uint16_t LONG_PATH = 0x9000, NO_NUL = 0xA000, BUF = 0xB000;

}  // namespace

TEST(DosRobustness, BadCallsAnswerAsDosDoes) {
    Pc pc;
    pc.put_file("F.DAT", "data");
    // Building the table also writes the long path, in the entry that opens it; the other entries
    // just point at LONG_PATH and depend on that one.
    const BadCall calls[] = {
        {"close a free handle", regs(0x3E00, 7), 6},
        {"close beyond the table", regs(0x3E00, 20), 6},
        {"close handle FFFFh", regs(0x3E00, 0xFFFF), 6},
        {"read a free handle", regs(0x3F00, 9, 10, BUF, SEG), 6},
        {"write a free handle", regs(0x4000, 9, 10, BUF, SEG), 6},
        {"seek a free handle", regs(0x4200, 9), 6},
        {"seek with origin 3", regs(0x4203, 1), 1},
        {"device info of a free handle", regs(0x4400, 9), 6},
        {"unknown IOCTL function", regs(0x4420, 1), 1},
        {"removable query of drive D:", regs(0x4408, 4), 15},
        {"duplicate a free handle", regs(0x4500, 9), 6},
        {"force onto handle 20", regs(0x4600, 1, 20), 6},
        {"force from a free handle", regs(0x4600, 9, 3), 6},
        {"file time of a free handle", regs(0x5700, 9), 6},
        {"file time subfunction 2", regs(0x5702, 1), 1},
        {"file time of a device", regs(0x5700, 1), 1},
        {"free segment 0", regs(0x4900, 0, 0, 0, 0, 0x0000), 9},
        {"free segment FFFFh", regs(0x4900, 0, 0, 0, 0, 0xFFFF), 9},
        {"free inside a block", regs(0x4900, 0, 0, 0, 0, 0x5000), 9},
        {"resize a non-block", regs(0x4A00, 0x10, 0, 0, 0, 0x1234), 9},
        {"allocate everything", regs(0x4800, 0xFFFF), 8},
        {"open a 200-character path", regs(0x3D00, 0, 0, long_path_at(LONG_PATH, 200), SEG), 3},
        {"create a 200-character path", regs(0x3C00, 0, 0, LONG_PATH, SEG), 3},
        {"delete a 200-character path", regs(0x4100, 0, 0, LONG_PATH, SEG), 3},
        {"rename a 200-character path", with_di(regs(0x5600, 0, 0, LONG_PATH, SEG, SEG), LONG_PATH), 3},
        {"mkdir a 200-character path", regs(0x3900, 0, 0, LONG_PATH, SEG), 3},
        {"chdir a 200-character path", regs(0x3B00, 0, 0, LONG_PATH, SEG), 3},
        {"attributes of a 200-character path", regs(0x4300, 0, 0, LONG_PATH, SEG), 3},
        {"find a 200-character path", regs(0x4E00, 0, 0, LONG_PATH, SEG), 3},
        {"open memory without a NUL", regs(0x3D00, 0, 0, NO_NUL, SEG), 3},
        {"exec subfunction 1", regs(0x4B01, 0, 0, 0, SEG), 1},
        {"exec a 200-character path", regs(0x4B00, 0, 0, LONG_PATH, SEG, SEG), 3},
        {"get directory of drive 9", regs(0x4700, 0, 0, 9, SEG), 15},
        {"unknown function 63h", regs(0x6300), -1},
        {"unknown function 7Fh", regs(0x7F00), -1},
        {"unknown function FFh", regs(0xFF00), -1},
    };
    std::vector<pc::Regs> results;
    run_body(pc, [&] {
        for (uint16_t i = 0; i < 300; ++i) pc::pokeb(SEG, uint16_t(NO_NUL + i), 'A');
        for (const BadCall& c : calls) results.push_back(dos(c.regs));
        return 0;
    });
    ASSERT_EQ(results.size(), std::size(calls));
    for (size_t i = 0; i < results.size(); ++i) {
        if (calls[i].error < 0) {
            EXPECT_EQ(results[i].al(), 0) << calls[i].what;
        } else {
            EXPECT_TRUE(results[i].carry()) << calls[i].what;
            EXPECT_EQ(results[i].ax, calls[i].error) << calls[i].what;
        }
    }
    EXPECT_EQ(pc.file("F.DAT"), "data");
    EXPECT_EQ(pc.run("T"), 0);  // and the machine still runs programs
}

TEST(DosRobustness, BuffersAtTheEndOfMemoryWrapAround) {
    Pc pc;
    // Longer than FFFFh bytes, so the read can be given its full count.
    pc.put_file("F.DAT", std::string(70000, 'x'));
    std::vector<int> got;
    run_body(pc, [&] {
        uint16_t h = 0;
        pc::dos_open("F.DAT", pc::OPEN_READWRITE, h);
        // The buffer starts at FFFF0h + FFF0h = 10FFE0h and has 16 bytes left before its segment
        // ends, so the offset wraps on the way. The full count must still be moved and reported in
        // AX.
        pc::Regs r = dos(regs(0x3F00, h, 0xFFFF, 0xFFF0, 0xFFFF));  // FFFF:FFF0, 64 KB: past 1 MB
        got.push_back(error_of(r));
        got.push_back(r.ax);
        r = dos(regs(0x4000, h, 0xFFFF, 0xFFF0, 0xFFFF));
        got.push_back(error_of(r));
        got.push_back(r.ax);
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{0, 0xFFFF, 0, 0xFFFF}));
    // The write starts at 65535, where the read stopped, replaces the last 4465 bytes and extends
    // the file to 131070.
    EXPECT_EQ(pc.file("F.DAT")->size(), 2u * 0xFFFF);  // read 64 KB, then wrote 64 KB after it
}

TEST(DosRobustness, StringWithoutDollarStopsAtItsSegment) {
    Pc pc;
    run_body(pc, [&] {
        // The counter is 32 bits wide because a 16-bit one would never reach 10000h. The fill
        // leaves no dollar sign in the segment, so the output has to stop by itself, after FFFFh
        // characters.
        for (uint32_t i = 0; i < 0x10000; ++i) pc::pokeb(0x5000, uint16_t(i), 'z');
        pc::Regs r{};
        r.ds = 0x5000;
        r.dx = 0;
        dos_ax(0x0900, r);
        return 0;
    });
    EXPECT_EQ(pc.dos().captured_output.size(), 0xFFFFu);
}

TEST(DosRobustness, LineInputWithNoRoomReturnsAtOnce) {
    Pc pc;
    int code = run_body(pc, [] {
        // The first byte of the buffer is its capacity; 0 leaves no room even for the carriage
        // return. Reaching the return below is the check that the call does not wait for a line.
        pc::pokeb(SEG, BUF, 0);
        pc::Regs r{};
        r.ds = SEG;
        r.dx = BUF;
        dos_ax(0x0A00, r);
        return 5;
    });
    EXPECT_EQ(code, 5);
}

TEST(DosRobustness, HandleTableOfACorruptPspGivesBadHandles) {
    Pc pc;
    pc.put_file("F.DAT", "data");
    std::vector<int> got;
    run_body(pc, [&] {
        uint16_t psp = pc::dos_get_psp(), h = 0;
        pc::dos_open("F.DAT", pc::OPEN_READ, h);
        // The table in the PSP turns a handle into an entry number of the system's table. A
        // program can overwrite it, so a number may lie outside that table (EEh) or name an entry
        // not in use (30). Either way the close must answer 6.
        pc::pokeb(psp, uint16_t(pc::PSP_HANDLES + h), 0xEE);  // names no table entry
        got.push_back(pc::dos_close(h));
        pc::pokeb(psp, uint16_t(pc::PSP_HANDLES + h), 30);     // names a free table entry
        got.push_back(pc::dos_close(h));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{6, 6}));
}
