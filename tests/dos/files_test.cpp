// File functions of the DOS kernel: error codes, data, positions, attributes,
// names, handles and redirection.
#include <unistd.h>

#include <fstream>

#include "tests/dos/dos_test.h"

using namespace sim;
using namespace dostest;

namespace {

// C:\DATA.TXT "hello", C:\RO.TXT read-only, C:\SUB\INNER.TXT.
void standard_drive(Pc& pc) {
    pc.put_file("C:\\DATA.TXT", "hello");
    pc.put_file("C:\\RO.TXT", "keep");
    pc.put_file("C:\\SUB\\INNER.TXT", "inner");
    // Read-only is a DOS attribute that the simulator records, put on once the file has its
    // contents. Four rows of CALL_CASES get their access denied from it: two opens, a create and a
    // delete.
    set_entry_attributes(pc.drive() / "RO.TXT", pc::ATTR_READONLY | pc::ATTR_ARCHIVE);
}

// The ax field is the whole register, with the function in the high byte and the access mode or
// subfunction in the low one. The cx field carries attributes for the create calls and for 4301h.
// An error of 0 means that the carry flag must be clear.
struct CallCase {
    const char* what;
    uint16_t ax;
    const char* path;
    uint16_t cx;
    int error;
};

// The rows run in order on one drive, so a row must not disturb a file that a later one uses. In
// the open calls the low three bits of AL are the access mode and the bits above them the sharing
// mode: 42h is read and write with sharing 4 and passes, while 3 and 7 are no valid access.
// Wildcards are not expanded, so "*.TXT" deletes nothing although several files match.
const CallCase CALL_CASES[] = {
    {"open for reading", 0x3D00, "DATA.TXT", 0, 0},
    {"open ignores case", 0x3D02, "data.txt", 0, 0},
    {"open in a directory", 0x3D00, "C:\\sub\\Inner.Txt", 0, 0},
    {"open with sharing bits", 0x3D42, "DATA.TXT", 0, 0},
    {"open a long name cut to 8.3", 0x3D00, "DATA.TXTLONG", 0, 0},
    {"open a missing file", 0x3D00, "MISSING.TXT", 0, pc::DOSERR_FILE_NOT_FOUND},
    {"open in a missing directory", 0x3D00, "C:\\NOSUCH\\X.TXT", 0, pc::DOSERR_PATH_NOT_FOUND},
    {"open through a file as directory", 0x3D00, "C:\\DATA.TXT\\X", 0, pc::DOSERR_PATH_NOT_FOUND},
    {"open a directory", 0x3D00, "SUB", 0, pc::DOSERR_ACCESS_DENIED},
    {"open read-only for writing", 0x3D01, "RO.TXT", 0, pc::DOSERR_ACCESS_DENIED},
    {"open read-only for both", 0x3D02, "RO.TXT", 0, pc::DOSERR_ACCESS_DENIED},
    {"open read-only for reading", 0x3D00, "RO.TXT", 0, 0},
    {"open with access code 3", 0x3D03, "DATA.TXT", 0, pc::DOSERR_INVALID_ACCESS},
    {"open with access code 7", 0x3D07, "DATA.TXT", 0, pc::DOSERR_INVALID_ACCESS},
    {"open a wildcard", 0x3D00, "DA*.TXT", 0, pc::DOSERR_FILE_NOT_FOUND},
    {"open an empty name", 0x3D00, "", 0, pc::DOSERR_FILE_NOT_FOUND},
    {"open the console device", 0x3D01, "CON", 0, 0},
    {"open the null device anywhere", 0x3D00, "C:\\SUB\\NUL.DAT", 0, 0},
    {"create a file", 0x3C00, "NEW.TXT", 0, 0},
    {"create over a read-only file", 0x3C00, "RO.TXT", 0, pc::DOSERR_ACCESS_DENIED},
    {"create over a directory", 0x3C00, "SUB", 0, pc::DOSERR_ACCESS_DENIED},
    {"create in a missing directory", 0x3C00, "C:\\NOSUCH\\N.TXT", 0, pc::DOSERR_PATH_NOT_FOUND},
    {"create a volume label", 0x3C00, "LABEL", pc::ATTR_VOLUME, pc::DOSERR_ACCESS_DENIED},
    {"create a directory entry", 0x3C00, "DIR", pc::ATTR_DIRECTORY, pc::DOSERR_ACCESS_DENIED},
    {"create new over an existing file", 0x5B00, "DATA.TXT", 0, pc::DOSERR_FILE_EXISTS},
    {"create new", 0x5B00, "NEW2.TXT", 0, 0},
    {"delete a missing file", 0x4100, "MISSING.TXT", 0, pc::DOSERR_FILE_NOT_FOUND},
    {"delete in a missing directory", 0x4100, "C:\\NOSUCH\\X.TXT", 0, pc::DOSERR_PATH_NOT_FOUND},
    {"delete a read-only file", 0x4100, "RO.TXT", 0, pc::DOSERR_ACCESS_DENIED},
    {"delete a directory", 0x4100, "SUB", 0, pc::DOSERR_ACCESS_DENIED},
    {"delete with a wildcard", 0x4100, "*.TXT", 0, pc::DOSERR_FILE_NOT_FOUND},
    {"delete a device", 0x4100, "NUL", 0, pc::DOSERR_ACCESS_DENIED},
    {"attributes of a missing file", 0x4300, "MISSING.TXT", 0, pc::DOSERR_FILE_NOT_FOUND},
    {"attributes with subfunction 2", 0x4302, "DATA.TXT", 0, pc::DOSERR_FUNCTION},
    {"attributes: make a directory", 0x4301, "DATA.TXT", pc::ATTR_DIRECTORY, pc::DOSERR_ACCESS_DENIED},
    {"attributes: make a label", 0x4301, "DATA.TXT", pc::ATTR_VOLUME, pc::DOSERR_ACCESS_DENIED},
};

}  // namespace

TEST(DosFiles, CallsAnswerWithDosErrorCodes) {
    Pc pc;
    standard_drive(pc);
    std::vector<int> errors;
    run_body(pc, [&] {
        for (const CallCase& c : CALL_CASES) {
            pc::Regs r{};
            r.cx = c.cx;
            // path_call fills in AX and DS:DX itself and keeps the other registers it is given, so
            // CX is the one to set beforehand.
            r = path_call(c.ax, c.path, r);
            errors.push_back(error_of(r));
            // AX holds a handle just after a successful create, open or create-new; after the
            // other functions it must not be closed. Closing at once keeps the free places of the
            // job file table available, however many rows are added.
            bool opened = !r.carry() && (c.ax >> 8 == 0x3C || c.ax >> 8 == 0x3D || c.ax >> 8 == 0x5B);
            if (opened) pc::dos_close(r.ax);
        }
        return 0;
    });
    // The loop below uses the index of an answer to pick its row, so a difference in length has to
    // stop the test here.
    ASSERT_EQ(errors.size(), std::size(CALL_CASES));
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i], CALL_CASES[i].error) << CALL_CASES[i].what;
    // The refused create must not have emptied the file on its way to the error.
    EXPECT_EQ(pc.file("RO.TXT"), "keep");
    EXPECT_EQ(pc.file("DATA.TXT"), "hello");
    EXPECT_TRUE(pc.exists("NEW.TXT"));
    EXPECT_TRUE(pc.exists("NEW2.TXT"));
}

TEST(DosFiles, ReadWriteAndSeekMoveTheSharedPosition) {
    Pc pc;
    std::vector<std::string> got;
    std::vector<uint32_t> positions;
    run_body(pc, [&] {
        uint16_t h = 0;
        uint32_t pos = 0;
        pc::dos_create("F.DAT", 0, h);
        got.push_back(write_all(h, "hello world"));
        pc::dos_seek(h, pc::SEEK_FROM_START, 0, pos);
        got.push_back(read_all(h, 5));
        // Five back from the end at 11 is position 6, the start of "world".
        pc::dos_seek(h, pc::SEEK_FROM_END, -5, pos);
        positions.push_back(pos);
        got.push_back(read_all(h));
        got.push_back(read_all(h));  // at the end: nothing
        // The position is 11 after the last reads, so this gives -89, which comes back as the
        // unsigned value 4294967207. The seek itself succeeds, and a read from there returns no
        // bytes and no error.
        pc::dos_seek(h, pc::SEEK_FROM_CURRENT, -100, pos);
        positions.push_back(pos);    // before the start, as DOS allows
        got.push_back(read_all(h));
        // The file ends at 11, so the write at 14 leaves bytes 11 to 13 as zeros and makes the
        // size 15. The expected string needs its explicit length, since it would otherwise stop at
        // the first zero.
        pc::dos_seek(h, pc::SEEK_FROM_START, 14, pos);
        got.push_back(write_all(h, "X"));  // past the end: the gap is filled
        pc::dos_close(h);
        return 0;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"11", "hello", "world", "", "", "1"}));
    EXPECT_EQ(positions, (std::vector<uint32_t>{6, uint32_t(11 - 100)}));
    EXPECT_EQ(pc.file("F.DAT"), std::string("hello world\0\0\0X", 15));
}

TEST(DosFiles, WriteOfZeroBytesCutsOrExtendsAtThePosition) {
    Pc pc;
    pc.put_file("F.DAT", "0123456789");
    pc.put_file("G.DAT", "abc");
    run_body(pc, [&] {
        uint16_t h = 0, done = 9;
        uint32_t pos = 0;
        pc::dos_open("F.DAT", pc::OPEN_READWRITE, h);
        // With the position at 4, the empty write makes 4 the new size and drops "456789".
        pc::dos_seek(h, pc::SEEK_FROM_START, 4, pos);
        pc::dos_write(h, "", 0, done);
        pc::dos_close(h);
        pc::dos_open("G.DAT", pc::OPEN_WRITE, h);
        // Position 6 lies past the 3 bytes of the file, so the same call now adds three zero
        // bytes.
        pc::dos_seek(h, pc::SEEK_FROM_START, 6, pos);
        pc::dos_write(h, "", 0, done);
        pc::dos_close(h);
        return done;
    });
    EXPECT_EQ(pc.file("F.DAT"), "0123");
    EXPECT_EQ(pc.file("G.DAT"), std::string("abc\0\0\0", 6));
}

TEST(DosFiles, HandlesRefuseTheWrongDirection) {
    Pc pc;
    pc.put_file("F.DAT", "data");
    std::vector<std::string> got;
    run_body(pc, [&] {
        uint16_t r = 0, w = 0;
        pc::dos_open("F.DAT", pc::OPEN_READ, r);
        pc::dos_open("F.DAT", pc::OPEN_WRITE, w);
        // The direction belongs to each open and not to the file: both handles are on F.DAT at
        // once, and each refuses what the other may do. The last read then shows that the refused
        // write changed nothing.
        got.push_back(write_all(r, "x"));
        got.push_back(read_all(w));
        got.push_back(read_all(r));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"error 5", "error 5", "data"}));
    EXPECT_EQ(pc.file("F.DAT"), "data");
}

TEST(DosFiles, AttributesAreKeptAndEnforced) {
    Pc pc;
    std::vector<int> got;
    run_body(pc, [&] {
        uint16_t h = 0, attr = 0, done = 0;
        pc::dos_create("RO.DAT", pc::ATTR_READONLY | pc::ATTR_HIDDEN, h);
        got.push_back(pc::dos_write(h, "abc", 3, done));  // the creating handle may write
        pc::dos_close(h);
        pc::dos_get_attributes("RO.DAT", attr);
        // 0x23 is read-only (0x01) and hidden (0x02) as given, plus the archive bit (0x20), which
        // a new file gets by itself.
        got.push_back(attr);
        got.push_back(pc::dos_open("RO.DAT", pc::OPEN_WRITE, h));
        // Setting 0 clears the archive bit along with the others, which is what lets the later
        // write show that it comes back.
        got.push_back(pc::dos_set_attributes("RO.DAT", 0));
        pc::dos_get_attributes("RO.DAT", attr);
        got.push_back(attr);
        pc::dos_open("RO.DAT", pc::OPEN_WRITE, h);
        pc::dos_write(h, "x", 1, done);  // writing sets the archive bit again
        pc::dos_close(h);
        pc::dos_get_attributes("RO.DAT", attr);
        got.push_back(attr);
        pc::dos_set_attributes("RO.DAT", pc::ATTR_SYSTEM | pc::ATTR_READONLY);
        // The attributes have to follow the file to its new name: 0x05 is system (0x04) plus
        // read-only (0x01). The rename adds no archive bit, and read-only does not prevent it.
        pc::dos_rename("RO.DAT", "MOVED.DAT");
        pc::dos_get_attributes("MOVED.DAT", attr);
        got.push_back(attr);
        // This query comes before the directory exists and its result is not recorded. The one
        // after dos_mkdir must answer 0x10 all the same.
        pc::dos_get_attributes("C:\\SUBDIR", attr);
        pc::dos_mkdir("SUBDIR");
        pc::dos_get_attributes("C:\\SUBDIR", attr);
        got.push_back(attr);
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{0, 0x23, 5, 0, 0, 0x20, 0x05, 0x10}));
    EXPECT_EQ(pc.file("MOVED.DAT"), "xbc");
}

TEST(DosFiles, AttributesSurviveAMachineOnTheSameFolder) {
    // The process number keeps test runs that go on at the same time out of each other's folder.
    // Whatever an earlier process with the same number left there is removed first.
    auto folder = std::filesystem::temp_directory_path() / ("qm-attr-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        Pc pc(folder);
        pc.put_file("A.DAT", "a");
        run_body(pc, [] { return pc::dos_set_attributes("A.DAT", pc::ATTR_HIDDEN); });
    }
    uint16_t attr = 0;
    {
        // The first machine is gone by now, so the hidden bit can come from nowhere but the
        // folder. The lower-case name must find the entry that was made as A.DAT.
        Pc pc(folder);
        run_body(pc, [&] { return pc::dos_get_attributes("a.dat", attr); });
    }
    std::filesystem::remove_all(folder);
    EXPECT_EQ(attr, pc::ATTR_HIDDEN);
}

TEST(DosFiles, RenameAndDeleteRules) {
    Pc pc;
    pc.put_file("A.TXT", "a");
    pc.put_file("B.TXT", "b");
    pc.put_file("C:\\SUB\\X.TXT", "x");
    pc.put_file("C:\\OTHER\\Y.TXT", "y");
    set_entry_attributes(pc.drive() / "B.TXT", pc::ATTR_READONLY);
    std::vector<int> got;
    // The steps build on each other, and moving one changes the answers after it.
    run_body(pc, [&] {
        got.push_back(pc::dos_rename("A.TXT", "B.TXT"));            // target exists
        got.push_back(pc::dos_rename("A.TXT", "a.txt"));            // onto itself
        got.push_back(pc::dos_rename("NONE.TXT", "C.TXT"));         // no source
        got.push_back(pc::dos_rename("C:\\NOPE\\A.TXT", "C.TXT"));  // no source path
        got.push_back(pc::dos_rename("A.TXT", "C:\\NOPE\\A.TXT"));  // no target path
        got.push_back(pc::dos_rename("A.TXT", "D:\\A.TXT"));        // another drive
        // From here on A.TXT lives in SUB, so the renaming of that directory below must carry both
        // X.TXT and MOVED.TXT along.
        got.push_back(pc::dos_rename("A.TXT", "SUB\\MOVED.TXT"));   // moves between directories
        got.push_back(pc::dos_rename("B.TXT", "RO.TXT"));           // read-only files may be renamed
        got.push_back(pc::dos_rename("SUB", "NEWSUB"));             // a directory in place
        // Files may move between directories but a directory may not, so this answers 5 and NEWSUB
        // stays where it is.
        got.push_back(pc::dos_rename("NEWSUB", "OTHER\\SUB"));      // but not to another parent
        got.push_back(pc::dos_delete("RO.TXT"));
        // The delete before this is refused with 5 because of the read-only bit. Once the bit is
        // cleared the same delete works, and a repeat finds no file and gives 2.
        got.push_back(pc::dos_set_attributes("RO.TXT", 0));
        got.push_back(pc::dos_delete("RO.TXT"));
        got.push_back(pc::dos_delete("RO.TXT"));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{5, 5, 2, 3, 3, 17, 0, 0, 0, 5, 5, 0, 0, 2}));
    EXPECT_EQ(pc.file("C:\\NEWSUB\\MOVED.TXT"), "a");
    EXPECT_EQ(pc.file("C:\\NEWSUB\\X.TXT"), "x");
    EXPECT_FALSE(pc.exists("A.TXT"));
    EXPECT_FALSE(pc.exists("RO.TXT"));
}

TEST(DosFiles, NamesAreEightThreeAndCaseInsensitive) {
    Pc pc;
    // Both files are written from the host side, so that their names reach the folder exactly as
    // spelled here, one in lower case and one that does not fit 8.3.
    std::ofstream(pc.drive() / "readme.txt") << "lower";
    std::ofstream(pc.drive() / "a long host name.text") << "hidden from DOS";
    std::vector<int> got;
    std::string read;
    run_body(pc, [&] {
        uint16_t h = 0;
        got.push_back(pc::dos_open("ReadMe.Txt", pc::OPEN_READ, h));
        read = read_all(h);
        pc::dos_close(h);
        // The name is cut to eight and three characters, which makes LONGFILE.TEX. The open below
        // finds it by the short form in lower case.
        got.push_back(pc::dos_create("LONGFILENAME.TEXT", 0, h));
        pc::dos_close(h);
        got.push_back(pc::dos_open("longfile.tex", pc::OPEN_READ, h));
        pc::dos_close(h);
        // A host file whose own name is not 8.3 cannot be reached from DOS, not even by its exact
        // name.
        got.push_back(pc::dos_open("a long host name.text", pc::OPEN_READ, h));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{0, 0, 0, pc::DOSERR_FILE_NOT_FOUND}));
    EXPECT_EQ(read, "lower");
    EXPECT_TRUE(std::filesystem::exists(pc.drive() / "LONGFILE.TEX"));
    EXPECT_TRUE(std::filesystem::exists(pc.drive() / "readme.txt"));  // the host name is kept
}

TEST(DosFiles, DuplicatesShareOneOpenFile) {
    Pc pc;
    std::vector<std::string> got;
    run_body(pc, [&] {
        uint16_t h = 0, copy = 0;
        uint32_t pos = 0;
        pc::dos_create("F.DAT", 0, h);
        // Both handles now refer to one open file with one position: "abc" goes to 0 to 2 through
        // the first, "def" to 3 to 5 through the second, and the position is 6.
        pc::dos_duplicate(h, copy);
        write_all(h, "abc");
        write_all(copy, "def");  // continues where the first handle left off
        // This drops one of two references, so the file stays open for the copy.
        pc::dos_close(h);
        pc::dos_seek(copy, pc::SEEK_FROM_CURRENT, 0, pos);
        got.push_back(std::to_string(pos));
        // Forcing a duplicate normally closes the target first. Here the target is the last handle
        // on the file, so closing it would lose the file; the write that follows shows that it is
        // still open.
        got.push_back(std::to_string(pc::dos_force_duplicate(copy, copy)));  // onto itself: stays open
        got.push_back(write_all(copy, "g"));
        got.push_back(std::to_string(pc::dos_close(copy)));
        got.push_back(std::to_string(pc::dos_close(copy)));
        got.push_back(std::to_string(pc::dos_close(h)));
        return 0;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"6", "0", "1", "0", "6", "6"}));
    EXPECT_EQ(pc.file("F.DAT"), "abcdefg");
}

TEST(DosFiles, StandardOutputRedirectsToAFile) {
    Pc pc;
    std::vector<uint16_t> info;
    run_body(pc, [&] {
        // Function 4400h returns the device word in DX. Bit 7 marks a character device. For a file
        // the low bits are the drive, 2 for C:, and bit 6 stays set until the file is written.
        auto device_info = [](uint16_t h) {
            pc::Regs r{};
            r.bx = h;
            return dos_ax(0x4400, r).dx;
        };
        uint16_t file = 0, saved = 0;
        info.push_back(device_info(pc::STDOUT));
        pc::dos_write_string_dollar("before $");
        pc::dos_create("OUT.TXT", 0, file);
        info.push_back(device_info(file));
        // The console has to be saved under a second handle before the next call replaces standard
        // output, or there would be nothing to restore it from.
        pc::dos_duplicate(pc::STDOUT, saved);
        pc::dos_force_duplicate(file, pc::STDOUT);
        info.push_back(device_info(pc::STDOUT));
        pc::dos_write_string_dollar("to the file$");
        pc::dos_write_char('!');
        uint16_t done = 0;
        pc::dos_write(pc::STDOUT, "\r\n", 2, done);
        // The handle is the same as in the query before the output, but the writes have cleared
        // bit 6, so 0x0042 has become 0x0002.
        info.push_back(device_info(pc::STDOUT));
        // This also drops the reference that standard output held on OUT.TXT, so closing the other
        // handle ends the use of the file. It must come before "after$" is written, or that text
        // would land in the file.
        pc::dos_force_duplicate(saved, pc::STDOUT);
        pc::dos_close(saved);
        pc::dos_close(file);
        pc::dos_write_string_dollar("after$");
        return 0;
    });
    EXPECT_EQ(info, (std::vector<uint16_t>{0x80D3, 0x0042, 0x0042, 0x0002}));
    EXPECT_EQ(pc.file("OUT.TXT"), "to the file!\r\n");
    EXPECT_EQ(pc.dos().captured_output, "before after");
}

TEST(DosFiles, DeviceNamesOpenAsCharacterDevices) {
    struct Case {
        const char* name;
        bool device;
    };
    // A device name wins over any directory before it and any extension after it, in either case,
    // so "con.eda" is the console. The name itself must match in full: CONS and COM5 are ordinary
    // files.
    const Case cases[] = {
        {"CON", true},        {"AUX", true},          {"PRN", true},          {"NUL", true},
        {"COM1", true},       {"COM4", true},         {"LPT1", true},         {"LPT3", true},
        {"CLOCK$", true},     {"con.eda", true},      {"C:\\QM\\AUX", true}, {"\\QM\\NUL.DAT", true},
        {"C:\\CLOCK$.X", true}, {"lpt2.txt", true}, {"COM5", false},        {"CONS", false},
        {"QM\\PLAIN.DAT", false},
    };
    Pc pc;
    // The three names that are no devices need real files, because every open in the table is
    // expected to succeed.
    pc.put_file("C:\\QM\\PLAIN.DAT", "x");
    pc.put_file("C:\\COM5", "x");
    pc.put_file("C:\\CONS", "x");
    for (const Case& k : cases) {
        int open_err = -1;
        pc::Regs info{};
        run_body(pc, [&] {
            uint16_t h = 0;
            open_err = pc::dos_open(k.name, pc::OPEN_READ, h);
            info.bx = h;
            info = dos_ax(0x4400, info);
            pc::dos_close(h);
            return 0;
        });
        EXPECT_EQ(open_err, 0) << k.name;
        EXPECT_FALSE(info.carry()) << k.name;
        EXPECT_EQ((info.dx & 0x80) != 0, k.device) << k.name;
    }
}

TEST(DosFiles, FileTimeCanBeReadAndSet) {
    Pc pc;
    uint16_t created_time = 0, created_date = 0, set_time = 0, set_date = 0;
    run_body(pc, [&] {
        uint16_t h = 0;
        pc::dos_create("T.DAT", 0, h);
        pc::Regs r{};
        r.bx = h;
        r = dos_ax(0x5700, r);
        created_time = r.cx, created_date = r.dx;
        // The register set now holds what DOS returned, so the handle is put in again before the
        // next call.
        r.bx = h;
        // The time is packed as hours, minutes and seconds halved, so 10 stands for 20 seconds:
        // 13:45:20. The date below counts years from 1980 and gives 4 July 2001.
        r.cx = (13 << 11) | (45 << 5) | 10;
        r.dx = ((2001 - 1980) << 9) | (7 << 5) | 4;
        dos_ax(0x5701, r);
        write_all(h, "x");  // the stamp that was set stays through close
        pc::dos_close(h);
        pc::dos_open("T.DAT", pc::OPEN_READ, h);
        r.bx = h;
        r = dos_ax(0x5700, r);
        set_time = r.cx, set_date = r.dx;
        return 0;
    });
    EXPECT_EQ(created_date, ((1994 - 1980) << 9) | (3 << 5) | 15);  // the virtual PC's date
    // Shifting by 11 leaves the hour alone, so virtual time spent before the create does not
    // matter unless it reaches an hour.
    EXPECT_EQ(created_time >> 11, 8);                                // 08:00, when the machine started
    EXPECT_EQ(set_time, (13 << 11) | (45 << 5) | 10);
    EXPECT_EQ(set_date, ((2001 - 1980) << 9) | (7 << 5) | 4);
}

TEST(DosFiles, JobFileTableHoldsTwentyHandles) {
    Pc pc;
    pc.put_file("F.DAT", "f");
    int opened = 0, error = 0;
    // The loop closes none of its handles and overwrites h each time, so the table really fills
    // up; the files stay open until the program ends.
    run_body(pc, [&] {
        uint16_t h = 0;
        while ((error = pc::dos_open("F.DAT", pc::OPEN_READ, h)) == 0) ++opened;
        return 0;
    });
    EXPECT_EQ(opened, 15);  // 20 minus the five standard handles
    EXPECT_EQ(error, pc::DOSERR_NO_HANDLES);
}

TEST(DosFiles, SystemFileTableFillsAcrossProcesses) {
    Pc pc;
    pc.put_file("F.DAT", "f");
    std::vector<int> opened;
    int last_error = 0;
    // Each level closes what it inherited and opens its own set of files.
    auto level = [&](const char* child) {
        // The child name is captured by value because the program runs long after level has
        // returned and its parameter is gone. The counters are references to variables of the
        // test, which are still there.
        return [&, child] {
            // Closing an inherited handle frees a place in the child's own table but leaves the
            // parent's file open. So every level has 15 free places while the system table keeps
            // filling.
            for (uint16_t h = 5; h < 20; ++h) pc::dos_close(h);
            uint16_t h = 0;
            int n = 0;
            while ((last_error = pc::dos_open("F.DAT", pc::OPEN_READ, h)) == 0) ++n;
            opened.push_back(n);
            if (child) pc::dos_exec(child, "");
            return 0;
        };
    };
    pc.add_program("L3", level(nullptr));
    pc.add_program("L2", level("C:\\L3.EXE"));
    run_body(pc, level("C:\\L2.EXE"));
    // The first two levels stop at their own 15 free handles. The third stops earlier, because 40
    // - 3 - 15 - 15 leaves 7 system entries; the error code is the same for both limits.
    EXPECT_EQ(opened, (std::vector<int>{15, 15, 7}));  // 40 entries, 3 of them the standard devices
    EXPECT_EQ(last_error, pc::DOSERR_NO_HANDLES);
}

TEST(DosFiles, ChildInheritsHandlesUnlessOpenedPrivate) {
    Pc pc;
    pc.put_file("F.DAT", "");
    // The child learns the handle numbers through these variables. An inherited handle keeps its
    // number, so the child can use them directly.
    uint16_t shared = 0, private_handle = 0;
    std::vector<int> child_results;
    uint32_t position_after_child = 0;
    pc.add_program("CHILD", [&] {
        uint16_t done = 0;
        child_results.push_back(pc::dos_write(shared, "child", 5, done));
        child_results.push_back(pc::dos_write(private_handle, "x", 1, done));
        return 0;
    });
    run_body(pc, [&] {
        pc::dos_open("F.DAT", pc::OPEN_READWRITE, shared);
        // Bit 7 of the access code keeps the handle out of child processes, so the same number is
        // not open in the child.
        pc::dos_open("F.DAT", 0x80 | pc::OPEN_READWRITE, private_handle);
        pc::dos_exec("C:\\CHILD.EXE", "");
        // The child's 5 bytes moved the position that both processes share, so the parent's text
        // follows "child" and does not overwrite it.
        pc::dos_seek(shared, pc::SEEK_FROM_CURRENT, 0, position_after_child);
        write_all(shared, "+parent");
        return 0;
    });
    EXPECT_EQ(child_results, (std::vector<int>{0, pc::DOSERR_INVALID_HANDLE}));
    EXPECT_EQ(position_after_child, 5u);
    EXPECT_EQ(pc.file("F.DAT"), "child+parent");
}

TEST(DosFiles, ExitClosesTheProgramsFiles) {
    Pc pc;
    run_body(pc, [] {
        uint16_t h = 0;
        // Ten files are left open on purpose and the numbers of all but the last are lost, so it
        // falls to the program's exit to release them.
        for (int i = 0; i < 10; ++i) pc::dos_create("F.DAT", 0, h);
        return 0;
    });
    int in_use = 0;
    // An entry is free when its reference count is 0. The count starts at FIRST_OPEN_ENTRY because
    // the entries before it are not for files that programs open.
    for (size_t i = FIRST_OPEN_ENTRY; i < SYSTEM_FILES; ++i) in_use += pc.dos().files->files[i].refs > 0;
    EXPECT_EQ(in_use, 0);
}

TEST(DosFiles, DiskAccessGoesThroughInt13WithInDosSet) {
    Pc pc;
    pc.put_file("F.DAT", std::string(1500, 'z'));
    // These are static because the interrupt handler below captures nothing and still has to reach
    // them. They outlive one run of the test, so they are cleared before use.
    static std::vector<uint16_t> calls;  // AX of each INT 13h call
    static std::vector<uint8_t> indos_seen;
    static pc::FarPtr previous, indos;
    calls.clear(), indos_seen.clear();
    uint8_t indos_outside = 0xFF;
    run_body(pc, [&] {
        // The flag's address and the old vector must both be known before the new handler is
        // installed, since the handler uses them on its first call.
        indos = pc::dos_indos_flag();
        previous = pc::dos_get_vector(0x13);
        pc::dos_set_vector(0x13, pc::make_entry([](pc::Regs& r) {
            calls.push_back(r.ax);
            indos_seen.push_back(pc::peekb(indos.seg, indos.off));
            // Passing the call on lets the previous disk service do the transfer and set the
            // result; this handler just records it.
            pc::jump_to(previous, r);
        }));
        uint16_t h = 0;
        pc::dos_open("F.DAT", pc::OPEN_READWRITE, h);
        // Whatever the open caused is dropped here, so the lists hold the calls of the read, the
        // write and the close.
        calls.clear(), indos_seen.clear();
        char buf[1500];
        uint16_t done = 0;
        pc::dos_read(h, buf, 1500, done);
        pc::dos_write(h, buf, 10, done);
        pc::dos_close(h);
        indos_outside = pc::peekb(indos.seg, indos.off);
        pc::dos_set_vector(0x13, previous);
        return 0;
    });
    // AH is 2 for read and 3 for write, and AL is the number of sectors. 1500 bytes touch three
    // sectors of 512, and the 10 bytes written at 1500 lie within the third, so one sector is
    // enough.
    EXPECT_EQ(calls, (std::vector<uint16_t>{0x0203, 0x0301}));
    EXPECT_EQ(indos_seen, (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(indos_outside, 0);
}

TEST(DosFiles, DiskTransfersTakeVirtualTime) {
    Pc pc;
    pc.put_file("F.DAT", std::string(4096, 'z'));
    Clock before = 0, after = 0;
    run_body(pc, [&] {
        uint16_t h = 0, done = 0;
        static char buf[4096];
        pc::dos_open("F.DAT", pc::OPEN_READ, h);
        // The clock is read after the open, so the difference covers the read and nothing before
        // it.
        before = Machine::current().now();
        pc::dos_read(h, buf, 4096, done);
        after = Machine::current().now();
        return 0;
    });
    // 4096 bytes are 8 sectors of 512. This is a lower bound, since the call may take further time
    // besides the transfer.
    EXPECT_GE(after - before, 8 * pc.machine().disk_sector_time);
}
