// Fault injection: a full disk, a write-protected drive, and the failure of
// the n-th following operation of a kind.
#include "tests/dos/dos_test.h"

using namespace sim;
using namespace dostest;

TEST(DosFaults, FullDiskWritesWhatFitsAndSaysSo) {
    Pc pc;
    pc.put_file("F.DAT", "0123456789");
    // The fault limits growth, not writing: bytes inside the present size of a file can still be
    // replaced.
    pc.dos().faults.disk_full = true;
    std::vector<std::string> got;
    run_body(pc, [&] {
        uint16_t h = 0, n = 0, done = 0;
        uint32_t pos = 0;
        pc::dos_open("F.DAT", pc::OPEN_READWRITE, h);
        pc::dos_seek(h, pc::SEEK_FROM_START, 6, pos);
        // From position 6 of 10 bytes, "abcd" replaces "6789" and the rest is dropped. The call
        // reports 4 with the carry flag clear, so a program notices a full disk by comparing
        // counts. The position is then 10, and the next write gets 0.
        got.push_back(write_all(h, "abcdefgh"));  // 4 overwrite, 4 would need new space
        got.push_back(write_all(h, "more"));
        pc::dos_seek(h, pc::SEEK_FROM_START, 20, pos);
        // A write of no bytes sets the size to the position. Here it would grow the file from 10
        // to 20, so the size stays at 10, and still no error is returned.
        got.push_back(std::to_string(pc::dos_write(h, "", 0, done)));  // extending to 20 does not fit
        pc::dos_close(h);
        got.push_back(std::to_string(pc::dos_create("NEW.DAT", 0, n)));  // an empty file takes no space
        got.push_back(write_all(n, "x"));
        pc::dos_close(n);
        return 0;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"4", "0", "0", "0", "0"}));
    EXPECT_EQ(pc.file("F.DAT"), "012345abcd");
    EXPECT_EQ(pc.file("NEW.DAT"), "");
}

TEST(DosFaults, WriteProtectedDriveRefusesEveryChange) {
    Pc pc;
    pc.put_file("F.DAT", "data");
    pc.put_file("C:\\D\\KEEP", "k");
    std::vector<int> got;
    std::string read;
    run_body(pc, [&] {
        uint16_t h = 0, w = 0, done = 0;
        pc::dos_open("F.DAT", pc::OPEN_READWRITE, w);  // opened before the drive became protected
        // The switch is set from inside the body because handle w must be open for writing first.
        // Protection is checked at each write, not just at the open.
        Machine::current().dos->faults.read_only = true;
        got.push_back(pc::dos_create("NEW.DAT", 0, h));
        got.push_back(pc::dos_create_new("NEW.DAT", 0, h));
        got.push_back(pc::dos_write(w, "x", 1, done));
        // At position 0 this would cut the file to nothing, so it needs the same refusal as a
        // write with data.
        got.push_back(pc::dos_write(w, "", 0, done));
        got.push_back(pc::dos_delete("F.DAT"));
        got.push_back(pc::dos_rename("F.DAT", "G.DAT"));
        got.push_back(pc::dos_set_attributes("F.DAT", pc::ATTR_READONLY));
        got.push_back(pc::dos_mkdir("NEWDIR"));
        got.push_back(pc::dos_rmdir("C:\\E"));  // missing: the path error comes first
        pc::dos_delete("D\\KEEP");
        got.push_back(pc::dos_open("F.DAT", pc::OPEN_READ, h));  // reading still works
        read = read_all(h);
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{19, 19, 19, 19, 19, 19, 19, 19, 3, 0}));
    EXPECT_EQ(read, "data");
    EXPECT_EQ(pc.file("F.DAT"), "data");
    EXPECT_TRUE(pc.exists("C:\\D\\KEEP"));
    EXPECT_FALSE(pc.exists("NEW.DAT"));
    EXPECT_FALSE(std::filesystem::exists(pc.drive() / "NEWDIR"));
    uint16_t attr = 0;
    pc.dos().faults.read_only = false;
    run_body(pc, [&] { return pc::dos_get_attributes("F.DAT", attr); });
    // The archive bit alone shows that the refused call above did not leave the read-only bit
    // behind.
    EXPECT_EQ(attr, pc::ATTR_ARCHIVE);
}

struct NthCase {
    const char* what;
    // A pointer to member names the counter to set, so one loop can drive every kind of fault
    // through pc.dos().faults.*c.fault.
    int DosFaults::*fault;
    int error;
};

// Each operation runs three times with its switch at 2: the second fails.
TEST(DosFaults, TheNthOperationFailsAndChangesNothing) {
    const NthCase cases[] = {
        {"create", &DosFaults::fail_create, pc::DOSERR_ACCESS_DENIED},
        {"write", &DosFaults::fail_write, pc::DOSERR_WRITE_FAULT},
        {"read", &DosFaults::fail_read, pc::DOSERR_READ_FAULT},
        {"rename", &DosFaults::fail_rename, pc::DOSERR_ACCESS_DENIED},
        {"delete", &DosFaults::fail_delete, pc::DOSERR_ACCESS_DENIED},
    };
    for (const NthCase& c : cases) {
        Pc pc;
        for (int i = 1; i <= 3; ++i) pc.put_file("F" + std::to_string(i) + ".DAT", "old");
        // The counter is set after the files are put on the drive. At 2, the first operation
        // passes, the second fails and leaves the counter at 0, and the third passes again.
        pc.dos().faults.*c.fault = 2;
        std::vector<int> got;
        run_body(pc, [&] {
            for (int i = 1; i <= 3; ++i) {
                std::string name = "F" + std::to_string(i) + ".DAT";
                std::string other = "G" + std::to_string(i) + ".DAT";
                // Rename and delete open nothing, so the shared close at the end of the loop
                // receives this value. 0xFFFF is no open handle, while 0 would close standard
                // input.
                uint16_t h = 0xFFFF, done = 0;
                char buf[8];
                std::string what = c.what;
                if (what == "create") got.push_back(pc::dos_create(name.c_str(), 0, h));
                if (what == "rename") got.push_back(pc::dos_rename(name.c_str(), other.c_str()));
                if (what == "delete") got.push_back(pc::dos_delete(name.c_str()));
                if (what == "write" || what == "read") {
                    pc::dos_open(name.c_str(), pc::OPEN_READWRITE, h);
                    got.push_back(what == "write" ? pc::dos_write(h, "new", 3, done) : pc::dos_read(h, buf, 3, done));
                }
                pc::dos_close(h);
            }
            return 0;
        });
        EXPECT_EQ(got, (std::vector<int>{0, c.error, 0})) << c.what;
        EXPECT_EQ(pc.file("F2.DAT"), "old") << c.what;  // the failed one is untouched
        EXPECT_FALSE(pc.exists("G2.DAT")) << c.what;
        EXPECT_EQ(pc.dos().faults.*c.fault, 0) << c.what;  // a switch fires once
    }
}

TEST(DosFaults, ConsoleOutputDoesNotCountAsAWrite) {
    Pc pc;
    pc.put_file("F.DAT", "");
    // At 1 the very next counted write fails. If the console string used it up, the write to F.DAT
    // would succeed and err would be 0.
    pc.dos().faults.fail_write = 1;
    int err = -1;
    run_body(pc, [&] {
        pc::dos_write_string_dollar("hello$");
        uint16_t h = 0, done = 0;
        pc::dos_open("F.DAT", pc::OPEN_WRITE, h);
        err = pc::dos_write(h, "x", 1, done);
        return 0;
    });
    EXPECT_EQ(err, pc::DOSERR_WRITE_FAULT);
    EXPECT_EQ(pc.dos().captured_output, "hello");
}

TEST(DosFaults, DiskServiceErrorBecomesAReadFault) {
    Pc pc;
    pc.put_file("F.DAT", "data");
    int err = -1;
    run_body(pc, [&] {
        pc::FarPtr previous = pc::dos_get_vector(0x13);
        // This handler does not pass the call on: it reports failure as a disk service does, with
        // a status in AH and the carry flag set. DOS has to turn that status into its own error
        // code.
        pc::dos_set_vector(0x13, pc::make_entry([](pc::Regs& r) {
            r.set_ah(0x04);  // sector not found
            r.set_carry(true);
        }));
        uint16_t h = 0, done = 0;
        char buf[4];
        pc::dos_open("F.DAT", pc::OPEN_READ, h);
        err = pc::dos_read(h, buf, 4, done);
        // The old vector goes back before the program ends, so nothing that runs later meets the
        // failing handler.
        pc::dos_set_vector(0x13, previous);
        return 0;
    });
    EXPECT_EQ(err, pc::DOSERR_READ_FAULT);
}

// 36h tells how much room the drive has: some on C:, none when it is full,
// and no answer for a drive that is not there.
TEST(DosFaults, FreeSpaceIsNoneOnAFullDisk) {
    Pc pc;
    struct Got {
        bool answered;
        uint32_t bytes;
    };
    std::vector<Got> got;
    auto ask = [&](uint8_t drive) {
        // Each question is a program run of its own on the same machine, which lets the fault be
        // switched on between two of them.
        run_body(pc, [&] {
            uint32_t bytes = 0;
            bool answered = pc::dos_free_bytes(drive, bytes);
            got.push_back({answered, bytes});
            return 0;
        });
    };
    // Drive 0 is the current one and 3 is C:, so both must give the same figure; 1 is A:.
    ask(0);
    ask(3);
    ask(1);
    pc.dos().faults.disk_full = true;
    ask(3);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(got[0].answered && got[0].bytes > 0 && got[0].bytes % 4096 == 0);
    EXPECT_TRUE(got[1].answered && got[1].bytes == got[0].bytes);
    EXPECT_FALSE(got[2].answered) << "A: is not there";
    // A full drive still answers, with 0 bytes. A missing drive gives no answer, and callers must
    // keep the two apart.
    EXPECT_TRUE(got[3].answered);
    EXPECT_EQ(got[3].bytes, 0u);
}
