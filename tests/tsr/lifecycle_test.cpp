// QM_TSR's command line: installing, detecting a resident copy, removing it
// with its vectors and memory, and the exit codes.
#include <gtest/gtest.h>

#include <string>

#include "app/lib/catalog.h"
#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/harness.h"
#include "tsr/state.h"
#include "sim/video/mouse.h"
#include "up/qmfkti15.h"

namespace {

// The tests compare these vectors as one list, so a single equality check covers all five. After
// an install each of them points into the resident copy's code segment.
constexpr uint8_t HOOKED[] = {0x08, 0x09, 0x13, 0x15, 0x28};

class Lifecycle {
public:
    Lifecycle() {
        app::register_deliverables();
        sim::set_root_environment(m(), {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\QM;C:\\DOS"});
        pc.put_file("C:\\QM\\USERS.DAT", std::string(128, 'u'));
        pc.install_program("C:\\QM\\QM_TSR.EXE", "QM_TSR");
        // The baseline is taken once the files and environment are in place but before QM_TSR has
        // run, so a removal can be compared with a machine that never had it.
        original = vectors();
        free_at_start = sim::mcb_largest_free(m());
    }

    sim::Pc pc;
    sim::Machine& m() { return pc.machine(); }
    std::vector<pc::FarPtr> original;
    uint16_t free_at_start = 0;

    // With no arguments not even a blank follows the program name, so that case runs with an empty
    // command tail.
    int qm_tsr(const std::string& args) { return pc.run("C:\\QM\\QM_TSR.EXE" + (args.empty() ? "" : " " + args)); }
    int install() { return qm_tsr("@s C:\\QM\\USERS.DAT C:\\QM\\@QM$OUT1.DAT"); }

    std::vector<pc::FarPtr> vectors() {
        std::vector<pc::FarPtr> v;
        for (uint8_t n : HOOKED) v.push_back(m().vector(n));
        return v;
    }
    // The pointers are borrowed from the DOS instance list, so fetch them again after a removal
    // instead of keeping them.
    std::vector<sim::Instance*> residents() {
        std::vector<sim::Instance*> r;
        for (auto& inst : pc.dos().instances)
            if (inst->resident) r.push_back(inst.get());
        return r;
    }
    // The record starts at offset 0 of the instance's data segment. The reference points into the
    // simulated memory itself, so a write through it changes the resident copy.
    tsr::State& state(sim::Instance* inst) { return *reinterpret_cast<tsr::State*>(m().mem.at(inst->data_seg, 0)); }
    // Function 1 from a program: the presence reply when the controller answers.
    bool answers() {
        uint16_t dx = 0;
        // The question is asked from a program on the simulated PC. It writes dx by reference, and
        // dx stays 0 if the program never gets that far.
        pc.add_program("ASK", [&] {
            dx = up::qm_int15(up::FKT_PRESENT).dx;
            return 0;
        });
        pc.run("ASK");
        return dx == up::QM_PRESENCE_REPLY;
    }
};

// A resident program of its own that hooks INT 09h behind the controller.
void other_int09(pc::Regs& r);
// HOOK9 fills this before it installs its handler. The handler chains through it, and the test
// uses it to put the vector back.
pc::FarPtr g_other_previous;
void other_int09(pc::Regs& r) { pc::jump_to(g_other_previous, r); }

TEST(Lifecycle, InstallingTwiceGivesTwoAndTheFirstCopyKeepsWorking) {
    Lifecycle t;
    ASSERT_EQ(t.install(), 0);
    const auto hooked = t.vectors();
    EXPECT_EQ(t.install(), 2);
    ASSERT_EQ(t.residents().size(), 1u);
    EXPECT_EQ(t.vectors(), hooked);
    // Every hooked vector must lead into the one copy that stayed, not into the second one that
    // gave up.
    for (const pc::FarPtr& v : hooked) EXPECT_EQ(v.seg, t.residents()[0]->code_seg);
    EXPECT_TRUE(t.answers());
}

TEST(Lifecycle, RemovalRestoresTheVectorsAndFreesTheMemory) {
    Lifecycle t;
    ASSERT_EQ(t.install(), 0);
    // Both segments have to be read while the copy is resident, because after the removal there is
    // no instance left to ask.
    const uint16_t psp = t.residents().at(0)->psp;
    const uint16_t environment = t.m().mem.read16((uint32_t(psp) << 4) + pc::PSP_ENVIRONMENT);
    EXPECT_EQ(t.qm_tsr("@e"), 0);
    EXPECT_EQ(t.vectors(), t.original);
    EXPECT_TRUE(t.residents().empty());
    EXPECT_FALSE(t.answers());
    // A block's memory control block lies one paragraph below it, with the owner word at offset 1,
    // where 0 means free. For block 1234h the word is at 12330h + 1 = 12331h.
    for (uint16_t block : {environment, psp}) EXPECT_EQ(t.m().mem.read16((uint32_t(block - 1) << 4) + 1), 0) << block;
    // The largest free block only regains its old size if nothing stays allocated in the middle of
    // it.
    EXPECT_EQ(sim::mcb_largest_free(t.m()), t.free_at_start);
    EXPECT_EQ(t.qm_tsr("@E"), 4);  // and no controller is left
    EXPECT_EQ(t.install(), 0);     // it can be installed again
}

TEST(Lifecycle, RemovalWhileLockedGivesTheMouseBack) {
    // The mouse is switched off with the lock; removing the controller
    // switches it on again, as an unlock would.
    Lifecycle t;
    ASSERT_EQ(t.install(), 0);
    t.pc.add_program("LOCK", [] {
        up::QMFKTI15(up::FKT_SET_MOUSE, 1, 0);
        up::QMFKTI15(up::FKT_SET_LOCK, 1, 0);
        return 0;
    });
    t.pc.run("LOCK");
    // Without this check the last expectation would also pass if the mouse had never been switched
    // off.
    ASSERT_FALSE(t.m().mouse->enabled);
    EXPECT_EQ(t.qm_tsr("@e"), 0);
    EXPECT_TRUE(t.m().mouse->enabled);
}

TEST(Lifecycle, RemovalRefusedWhenAnotherProgramHookedTheKeyboard) {
    Lifecycle t;
    ASSERT_EQ(t.install(), 0);
    t.pc.add_program("HOOK9", [] {
        // The old vector must be saved before the new one is set, or the handler would have
        // nothing valid to jump to.
        g_other_previous = pc::dos_get_vector(0x09);
        pc::dos_set_vector(0x09, pc::make_entry(&other_int09));
        pc::dos_keep_resident(0, 0x100);
        return 0;
    });
    ASSERT_EQ(t.pc.run("HOOK9"), 0);
    const auto before = t.vectors();
    EXPECT_EQ(t.qm_tsr("@e"), 3);
    // Refusal is all or nothing: only INT 09h is in the way, yet none of the five vectors may have
    // changed. The two residents are the controller and HOOK9.
    EXPECT_EQ(t.vectors(), before);
    EXPECT_EQ(t.residents().size(), 2u);
    EXPECT_TRUE(t.answers());
    // Once the other program gave INT 09h back, removal works.
    t.m().set_vector(0x09, g_other_previous);
    EXPECT_EQ(t.qm_tsr("@e"), 0);
    EXPECT_EQ(t.vectors(), t.original);
}

TEST(Lifecycle, FailedReleaseReportsTheDosErrorWithTheVectorsRestored) {
    Lifecycle t;
    ASSERT_EQ(t.install(), 0);
    // A wrong PSP segment makes DOS refuse the release. Exit code 9 is the DOS error for an
    // invalid memory block address. Unlike the refusal with code 3, the vectors are already
    // restored by then.
    t.state(t.residents().at(0)).wOwnPsp = 0x1234;  // no memory block starts there
    EXPECT_EQ(t.qm_tsr("@e"), 9);
    EXPECT_EQ(t.vectors(), t.original);
}

TEST(Lifecycle, ExitCodesOfTheCommandLine) {
    struct Case {
        std::string args;
        int code;
        bool resident_after;
    };
    const std::string long_name = "C:\\QM\\" + std::string(74, 'A');  // 80 characters: one too many
    // The argument count includes the command, so "@s" with one file is too few and gives 1, while
    // an unknown command with enough arguments gives 5. "@sX" shows that the whole word is
    // compared, and "@S" that case does not matter.
    const Case cases[] = {
        {"", 1, false},
        {"@s", 1, false},
        {"@s C:\\QM\\USERS.DAT", 1, false},  // two arguments, the command included
        {"@e", 4, false},
        {"@x C:\\QM\\USERS.DAT C:\\QM\\OUT.DAT", 5, false},
        {"@sX C:\\QM\\USERS.DAT C:\\QM\\OUT.DAT", 5, false},
        {"BYE C:\\QM\\USERS.DAT C:\\QM\\OUT.DAT", 0, true},
        {"@S C:\\QM\\USERS.DAT C:\\QM\\OUT.DAT T", 0, true},
        {"@s " + long_name + " C:\\QM\\OUT.DAT", 1, false},
        {"@s C:\\QM\\USERS.DAT " + long_name, 1, false},
    };
    for (const Case& k : cases) {
        // Each case needs its own machine: the copy that the BYE case leaves resident would turn
        // the following "@S" from 0 into 2.
        Lifecycle t;
        EXPECT_EQ(t.qm_tsr(k.args), k.code) << k.args;
        EXPECT_EQ(t.residents().size(), k.resident_after ? 1u : 0u) << k.args;
        if (!k.resident_after) {
            EXPECT_EQ(t.vectors(), t.original) << k.args;
        }
    }
}

TEST(Lifecycle, NamesTakenFromTheCommandLineAndTheEnvironment) {
    struct Case {
        std::string text_file;
        std::string path;
        std::string adat;     // the active-settings file next to the text file
        std::string kept;     // szPath
        int code;
    };
    // "PATH=" and the first directory make 5 + 63 = 68 characters, and the second with its
    // semicolon would make 132. The expected value stops after the first, so the short third
    // directory is dropped as well.
    const std::string long_dirs = "C:\\" + std::string(60, 'D') + ";C:\\" + std::string(60, 'E') + ";C:\\QM";
    const std::string deep_dir = "C:\\" + std::string(64, 'X') + "\\O.DAT";  // a directory part of 66 characters
    // The active-settings name replaces whatever follows the last backslash or colon of the text
    // file's name: D:TEXTS.DAT gives D:@QM$ADAT.DAT, and a bare OUT.DAT gives the name alone.
    const Case cases[] = {
        {"C:\\QM\\@QM$OUT1.DAT", "C:\\QM;C:\\DOS", "C:\\QM\\@QM$ADAT.DAT", "PATH=C:\\QM;C:\\DOS", 0},
        {"OUT.DAT", "", "@QM$ADAT.DAT", "PATH=", 0},
        {"D:TEXTS.DAT", "C:\\QM", "D:@QM$ADAT.DAT", "PATH=C:\\QM", 0},
        // 129 characters of PATH: the whole directories that fit are kept
        {"C:\\QM\\@QM$OUT1.DAT", long_dirs, "C:\\QM\\@QM$ADAT.DAT", "PATH=C:\\" + std::string(60, 'D'), 0},
        {deep_dir, "C:\\QM", "", "", 1},
    };
    for (const Case& k : cases) {
        Lifecycle t;
        std::vector<std::string> env = {"COMSPEC=C:\\COMMAND.COM"};
        // An empty path leaves the variable out altogether, and the controller is still expected
        // to keep a bare "PATH=".
        if (!k.path.empty()) env.push_back("PATH=" + k.path);
        sim::set_root_environment(t.m(), env);
        ASSERT_EQ(t.qm_tsr("@s C:\\QM\\USERS.DAT " + k.text_file), k.code) << k.text_file;
        // A failed install leaves no resident copy, and at(0) on the empty list would throw.
        if (k.code != 0) continue;
        const tsr::State& st = t.state(t.residents().at(0));
        EXPECT_EQ(std::string(st.byOutNam), k.text_file);
        EXPECT_EQ(std::string(st.szAdat), k.adat) << k.text_file;
        EXPECT_EQ(std::string(st.szPath), k.kept) << k.path;
    }
}

TEST(Lifecycle, ResidentSizeIsTheImageTheRecordAndThePopupStack) {
    Lifecycle t;
    ASSERT_EQ(t.install(), 0);
    sim::Instance* inst = t.residents().at(0);
    // The word at offset 3 of the memory control block is the block's size in paragraphs. The
    // expected size is the distance from PSP to data segment plus the record and stack in bytes,
    // rounded up: 100 bytes would count as (100 + 15) / 16 = 7 paragraphs.
    uint32_t paragraphs = t.m().mem.read16((uint32_t(inst->psp - 1) << 4) + 3);
    // The image's size is that of the real build when it ran (test_realdos).
    EXPECT_EQ(paragraphs, uint32_t(inst->data_seg - inst->psp) + (sizeof(tsr::State) + tsr::POPUP_STACK_SIZE + 15) / 16);
    EXPECT_LT(paragraphs * 16, 64u * 1024);
    // The popup stack lies inside what is kept.
    const tsr::State& st = t.state(inst);
    // wPopStackTop is an offset in the data segment, so the image's bytes are added first. It may
    // equal the end of the block because a push lowers the pointer before it writes.
    EXPECT_LE(uint32_t(inst->data_seg - inst->psp) * 16 + st.wPopStackTop, paragraphs * 16);
}

}  // namespace
