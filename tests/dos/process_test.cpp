// Processes and memory: exec and exit codes, resident programs, memory
// blocks and their error codes.
#include "tests/dos/dos_test.h"

#include "rt/process.h"

using namespace sim;
using namespace dostest;

namespace {

// The header is the 16-byte paragraph in front of the block: segment 1235h gives 12340h. Segment 0
// would give an address far outside memory, so it must be ruled out first. In the header the owner
// is the word at offset 1 and the size in paragraphs the word at offset 3.
uint32_t mcb_at(uint16_t segment) { return uint32_t(segment - 1) << 4; }
uint16_t mcb_size(Pc& pc, uint16_t segment) { return pc.machine().mem.read16(mcb_at(segment) + 3); }

}  // namespace

TEST(DosProcess, NestedExecReturnsEachExitCode) {
    Pc pc;
    std::vector<int> got;
    pc.add_program("INNER", []() -> int { pc::dos_exit(7); });
    pc.add_program("MIDDLE", [&] {
        // MIDDLE runs inside the outer program's first exec, so its three values, 0, 7 and 0, come
        // before the outer program's own 0 and 21.
        got.push_back(pc::dos_exec("C:\\INNER.EXE", ""));
        got.push_back(pc::dos_child_exit_code());
        got.push_back(pc::dos_child_exit_code());  // read once
        return 21;
    });
    int code = run_body(pc, [&] {
        got.push_back(pc::dos_exec("C:\\MIDDLE.EXE", ""));
        got.push_back(pc::dos_child_exit_code());
        got.push_back(pc::dos_exec("C:\\NONE.EXE", ""));
        // An existing file without a program in it must give a different error from a missing file
        // or a missing folder.
        pc.put_file("C:\\DATA.EXE", "not a program");
        got.push_back(pc::dos_exec("C:\\DATA.EXE", ""));
        got.push_back(pc::dos_exec("C:\\NOSUCH\\X.EXE", ""));
        return 3;
    });
    EXPECT_EQ(code, 3);
    EXPECT_EQ(got, (std::vector<int>{0, 7, 0, 0, 21, pc::DOSERR_FILE_NOT_FOUND, pc::DOSERR_BAD_FORMAT,
                                     pc::DOSERR_PATH_NOT_FOUND}));
}

TEST(DosProcess, ChildGetsItsCommandTailPspAndParent) {
    Pc pc;
    std::string tail;
    uint16_t parent_psp = 0, child_parent = 0, child_psp = 0;
    pc.add_program("CHILD", [&] {
        child_psp = pc::dos_get_psp();
        // The tail is read by its count, 7 for " @S A B", and the leading blank must survive.
        uint8_t n = pc::peekb(child_psp, pc::PSP_TAIL_LENGTH);
        for (uint8_t i = 0; i < n; ++i) tail += char(pc::peekb(child_psp, uint16_t(pc::PSP_TAIL + i)));
        child_parent = pc::peekw(child_psp, pc::PSP_PARENT);
        return 0;
    });
    run_body(pc, [&] {
        parent_psp = pc::dos_get_psp();
        return pc::dos_exec("C:\\CHILD.EXE", " @S A B");
    });
    EXPECT_EQ(tail, " @S A B");
    EXPECT_EQ(child_parent, parent_psp);
    EXPECT_NE(child_psp, parent_psp);
}

TEST(DosProcess, ExitFreesTheProgramsMemory) {
    Pc pc;
    uint16_t before = 0, after = 0, largest = 0, seg = 0;
    pc.add_program("GREEDY", [&] {
        pc::dos_allocate(0x100, seg, largest);  // not freed: the exit frees it
        return 0;
    });
    run_body(pc, [&] {
        // A request for FFFFh paragraphs cannot be met; it is made to have the largest free block
        // reported. Equal figures before and after show that GREEDY's block came back.
        pc::dos_allocate(0xFFFF, seg, before);
        pc::dos_exec("C:\\GREEDY.EXE", "");
        pc::dos_allocate(0xFFFF, seg, after);
        return 0;
    });
    EXPECT_EQ(after, before);
}

TEST(DosProcess, ResidentProgramKeepsItsResizedBlockUntilFreed) {
    Pc pc;
    // Static, so the lambda without captures can write it; it keeps its value between runs of the
    // test, hence the reset below.
    static uint16_t resident_psp;
    resident_psp = 0;
    uint16_t exit_word = 0, free_result = 99, second_free = 99;
    pc.add_program("TSR", []() -> int {
        resident_psp = pc::dos_get_psp();
        pc::dos_keep_resident(4, 0x80);
    });
    run_body(pc, [&] {
        pc::dos_exec("C:\\TSR.EXE", "");
        exit_word = pc::dos_child_exit_code();
        return 0;
    });
    // The high byte tells how the program ended, 3 for staying resident, and the low byte is its
    // exit code 4.
    EXPECT_EQ(exit_word, 0x0304);
    ASSERT_NE(resident_psp, 0);
    EXPECT_EQ(mcb_size(pc, resident_psp), 0x80);
    EXPECT_EQ(pc.machine().mem.read16(mcb_at(resident_psp) + 1), resident_psp);  // still owned
    ASSERT_NE(instance_at_psp(pc.machine(), resident_psp), nullptr);
    // The block is freed by a later program, after the one that started TSR has ended. That must
    // also drop the instance and clear the owner word.
    run_body(pc, [&] {
        free_result = uint16_t(pc::dos_free(resident_psp));
        second_free = uint16_t(pc::dos_free(resident_psp));  // a free block: nothing to do
        return 0;
    }, "FREER");
    EXPECT_EQ(free_result, 0);
    EXPECT_EQ(second_free, 0);
    EXPECT_EQ(instance_at_psp(pc.machine(), resident_psp), nullptr);
    EXPECT_EQ(pc.machine().mem.read16(mcb_at(resident_psp) + 1), 0);
}

TEST(DosProcess, MemoryFunctionsAndTheirErrors) {
    Pc pc;
    std::vector<int> got;
    uint16_t largest_after_fail = 0, largest_total = 0;
    run_body(pc, [&] {
        uint16_t a = 0, b = 0, largest = 0, seg = 0;
        pc::dos_allocate(0xFFFF, seg, largest_total);
        got.push_back(pc::dos_allocate(0x100, a, largest));
        got.push_back(pc::dos_allocate(0x100, b, largest));
        got.push_back(pc::dos_allocate(0xFFFF, seg, largest_after_fail));  // 8, with the largest block
        got.push_back(pc::dos_resize(a, 0x80, largest));                   // shrink
        got.push_back(pc::dos_resize(a, 0x100, largest));                  // grow back into its own rest
        got.push_back(pc::dos_resize(a, 0x200, largest));                  // b is in the way
        // The first block has taken its own rest back and the second follows directly, so 100h is
        // the most it can have.
        got.push_back(largest);
        got.push_back(pc::dos_free(uint16_t(a + 1)));                      // not a block
        got.push_back(pc::dos_resize(uint16_t(a + 1), 1, largest));
        got.push_back(pc::dos_free(b));
        // With the second block free there are at least 100h + 1 + 100h = 201h paragraphs to grow
        // into, because the header between the two is used up as well.
        got.push_back(pc::dos_resize(a, 0x200, largest));                  // now it fits
        got.push_back(pc::dos_free(a));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{0, 0, 8, 0, 0, 8, 0x100, 9, 9, 0, 0, 0}));
    // Two blocks of 100h paragraphs and their headers take 2 * 101h = 202h from the largest block.
    EXPECT_EQ(largest_after_fail, largest_total - 0x202);
}

TEST(DosProcess, DestroyedChainGivesError7) {
    Pc pc;
    std::vector<int> got;
    run_body(pc, [&] {
        uint16_t a = 0, b = 0, largest = 0;
        pc::dos_allocate(0x10, a, largest);
        pc::dos_allocate(0x10, b, largest);
        uint8_t saved = pc::peekb(uint16_t(a - 1), 0);
        // The chain is walked from header to header, so one broken mark cuts off what follows. The
        // second block's own header is intact, yet freeing or resizing it fails with 7 until the
        // mark is put back.
        pc::pokeb(uint16_t(a - 1), 0, 'X');  // overwrite the block header
        uint16_t c = 0;
        got.push_back(pc::dos_allocate(0x10, c, largest));
        got.push_back(pc::dos_free(b));
        got.push_back(pc::dos_resize(b, 0x20, largest));
        pc::pokeb(uint16_t(a - 1), 0, saved);  // repaired, so the exit can free the blocks
        got.push_back(pc::dos_free(b));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{7, 7, 7, 0}));
}

// After the environment strings DOS puts a count word and the program's full
// name, which a program reads to find the folder it was started from.
TEST(DosProcess, AProgramReadsItsOwnFullNameFromItsEnvironment) {
    // The name lies behind the strings, so having none is the edge case: the count word must still
    // be where a reader looks for it. A new Pc in each round keeps the first environment out of
    // the second.
    for (bool with_strings : {true, false}) {
        SCOPED_TRACE(with_strings ? "with strings" : "an empty environment");
        Pc pc;
        std::vector<std::string> vars;
        if (with_strings) vars = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS"};
        set_root_environment(pc.machine(), vars);
        std::string own;
        pc.add_program("CHILD", [&] {
            char name[80];
            if (rt::program_path(name, sizeof name)) own = name;
            return 0;
        });
        pc.install_program("C:\\SUB\\CHILD.EXE", "CHILD");
        run_body(pc, [&] { return pc::dos_exec("C:\\SUB\\CHILD.EXE", ""); });
        EXPECT_EQ(own, "C:\\SUB\\CHILD.EXE");
    }
}
