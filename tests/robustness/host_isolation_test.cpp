// Whatever path a program names, DOS works inside the drive folder only:
// names that climb out of it, drive letters and separators in odd places,
// and device names with extensions never reach the host beside it.
#include <algorithm>
#include <cctype>

#include "tests/robustness/robustness.h"

using namespace robust;
using sim::Pc;

namespace {

// Offsets in one segment of the guest's memory. The two path places are 200h bytes apart, so a
// path may have 511 characters and its closing zero before it runs into the second.
constexpr uint16_t SEG = 0xD000, PATH = 0x8000, SECOND_PATH = 0x8200, BUFFER = 0x8400;

// Works on a copy of the registers: the caller's set stays as it was and can be used for another
// call, and the answer is the returned set.
pc::Regs dos(uint16_t ax, pc::Regs r = pc::Regs{}) {
    r.ax = ax;
    pc::int86(0x21, r);
    return r;
}

// AX is an error code only when carry is set; otherwise it may be a handle or a count, so success
// is reported as 0.
int error_of(const pc::Regs& r) { return r.carry() ? r.ax : 0; }

// The loop runs one step past the last character to store the zero that ends a DOS path.
void put_string(uint16_t off, const std::string& s) {
    for (size_t i = 0; i <= s.size(); ++i) pc::pokeb(SEG, uint16_t(off + i), i < s.size() ? uint8_t(s[i]) : 0);
}

// Registers with DS:DX on the path. They hold only its address, and the place is shared: the next
// call here changes the path that earlier registers lead to.
pc::Regs path_regs(const std::string& path) {
    put_string(PATH, path);
    pc::Regs r{};
    r.ds = SEG, r.dx = PATH;
    return r;
}

// Every path function on `path`, closing what it opens. Returns the errors.
std::vector<int> every_function_on(const std::string& path) {
    std::vector<int> errors;
    auto close_if_open = [](const pc::Regs& r) {
        if (!r.carry()) {
            pc::Regs c{};
            c.bx = r.ax;
            dos(0x3E00, c);
        }
    };
    // Needs a byte at BUFFER, which the calling program stores first. Had an open reached a host
    // file outside the drive, this write would change it and show up in the comparison at the end.
    auto write_one = [](const pc::Regs& r) {
        if (r.carry()) return;
        pc::Regs w{};
        w.bx = r.ax, w.cx = 1, w.ds = SEG, w.dx = BUFFER;
        dos(0x4000, w);
    };
    // Open for reading, open for reading and writing, create or truncate, and create only if new.
    // The plain read handle is not written to.
    for (uint16_t ax : {0x3D00, 0x3D02, 0x3C00, 0x5B00}) {
        pc::Regs r = dos(ax, path_regs(path));
        errors.push_back(error_of(r));
        if (ax != 0x3D00) write_one(r);
        close_if_open(r);
    }
    // Make directory, remove directory, read attributes, find first.
    for (uint16_t ax : {0x3900, 0x3A00, 0x4300, 0x4E00}) errors.push_back(error_of(dos(ax, path_regs(path))));
    pc::Regs attr = path_regs(path);
    attr.cx = pc::ATTR_READONLY;
    errors.push_back(error_of(dos(0x4301, attr)));
    // Read-only is taken off again, or the delete further down could fail for that reason instead
    // of for the path.
    attr.cx = 0;
    dos(0x4301, attr);
    pc::Regs cd = dos(0x3B00, path_regs(path));
    errors.push_back(error_of(cd));
    dos(0x3B00, path_regs("C:\\QM"));  // back where the test runs
    pc::Regs rename = path_regs(path);
    put_string(SECOND_PATH, "C:\\QM\\R.TXT");
    // Rename takes the old name in DS:DX and the new one in ES:DI. The second rename swaps the
    // two, so the path is tried both as source and as target.
    rename.es = SEG, rename.di = SECOND_PATH;
    errors.push_back(error_of(dos(0x5600, rename)));  // something out there moved in
    rename.ds = SEG, rename.dx = SECOND_PATH;
    put_string(PATH, path);
    rename.di = PATH;
    errors.push_back(error_of(dos(0x5600, rename)));  // and ours moved out
    errors.push_back(error_of(dos(0x4100, path_regs(path))));
    pc::Regs exec = path_regs(path);
    exec.es = SEG, exec.bx = BUFFER;
    errors.push_back(error_of(dos(0x4B00, exec)));
    return errors;
}

TEST(HostIsolation, PathsThatClimbOutOfTheDriveReachNothing) {
    // The calls run in C:\QM. `climbs`: the path goes above the root of C:,
    // which DOS answers with 3 (path not found); the others stay inside.
    struct Case {
        const char* path;
        bool climbs;
    };
    // From C:\QM one ".." reaches the root and a second climbs out. "QM\..\..\x" first goes down
    // to C:\QM\QM, so its two steps up end at the root and it stays inside; a third makes it
    // climb.
    const Case cases[] = {
        {"C:\\..\\..\\etc\\passwd", true}, {"C:\\..\\x", true}, {"..\\..\\x", true},
        {"C:\\QM\\..\\..\\x", true}, {"C:\\QM\\..\\..\\..\\etc\\passwd", true},
        {"\\..\\drive.txt", true}, {"C:..\\..\\drive.txt", true}, {"/../x", true}, {"C:/../X", true},
        {"C:\\QM\\.\\..\\..\\x", true}, {"..\\..\\QM\\DATA.BIN", true},
        {"C:\\QM\\x/..\\..\\..\\y", true}, {"C:\\QM\\..\\..\\empty", true}, {"C:\\..", true},
        {"\\..\\..", true}, {"C:\\QM\\x\\..\\..\\..\\X", true}, {"QM\\..\\..\\..\\x", true},
        // Inside the drive, or no valid name at all.
        {"..\\x", false}, {"C:..\\drive.txt", false}, {"QM\\..\\..\\x", false}, {"..", false},
        {"C:..", false}, {"C:\\\\..\\x", false}, {"C:\\A:\\x", false}, {"C:\\QM:\\x", false},
        {":..\\x", false}, {"C:\\x:", false}, {"...\\x", false}, {"C:\\....\\x", false},
        {"C:\\QM\\...\\x", false}, {"/etc/passwd", false}, {"//x", false}, {"\\\\?\\C:\\x", false},
        {"C:\\QM\\\\..\\..\\x", false}, {"C:\\QM\\..\\/..\\x", false}, {"D:\\x", false},
        {"@:\\x", false},
    };
    Sandbox box;
    auto before = box.outside();
    std::vector<std::vector<int>> results;
    {
        Pc pc(box.drive());
        pc.put_file("C:\\QM\\DATA.BIN", "inside");
        pc.put_file("C:\\QM\\R.TXT", "r");
        pc.add_program("CLIMBER", [&] {
            put_string(BUFFER, "z");
            dos(0x3B00, path_regs("C:\\QM"));
            for (const Case& c : cases) results.push_back(every_function_on(c.path));
            return 0;
        });
        EXPECT_EQ(pc.run("CLIMBER"), 0);
        // One climbing path is "..\..\QM\DATA.BIN". If the step above the root were merely
        // ignored, it would lead to this very file, which the calls would then overwrite and
        // delete.
        EXPECT_EQ(pc.file("C:\\QM\\DATA.BIN"), "inside");
    }
    EXPECT_EQ(box.outside(), before);
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t i = 0; i < results.size(); ++i) {
        // Paths that stay inside may succeed or fail in various ways; for them only the unchanged
        // outside counts. A climbing path must give error 3 from all 14 recorded calls.
        if (!cases[i].climbs) continue;
        for (int e : results[i]) EXPECT_EQ(e, pc::DOSERR_PATH_NOT_FOUND) << cases[i].path;
    }
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 7Fh can have, hence the
    // cast.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Devices answer in every directory that exists and with any extension; none
// becomes a host file.
TEST(HostIsolation, DeviceNamesAreDevicesWithAnyExtension) {
    struct Case {
        const char* path;
        int create;  // error of 3Ch
        bool device;  // the handle is a device (IOCTL 4400h bit 7)
    };
    // The whole base name decides, not its beginning: CONX and NULL.TXT are ordinary files, and so
    // is COM5. A device name in a directory that does not exist fails with 3, path not found.
    const Case cases[] = {
        {"CON.TXT", 0, true},     {"NUL.DAT", 0, true},     {"C:\\QM\\PRN.X", 0, true}, {"AUX.", 0, true},
        {"nul", 0, true},         {"C:\\QM\\NUL", 0, true}, {"COM1.BAT", 0, true},      {"LPT1", 0, true},
        {"COM2", 0, true},        {"COM4.X", 0, true},      {"LPT3.DAT", 0, true},      {"LPT2", 0, true},
        {"C:\\NOPE\\NUL", 3, false}, {"C:\\NOPE\\CON.TXT", 3, false}, {"CONX", 0, false}, {"COM5", 0, false},
        {"NULL.TXT", 0, false},
    };
    Sandbox box;
    auto before = box.outside();
    // Mismatches are collected as text with their path, so one run lists them all.
    std::vector<std::string> wrong;
    std::vector<int> mkdirs, deletes, renames;
    {
        Pc pc(box.drive());
        pc.put_file("C:\\QM\\F.TXT", "f");
        pc.add_program("DEVICES", [&] {
            put_string(BUFFER, "abc");
            for (const Case& c : cases) {
                pc::Regs r = dos(0x3C00, path_regs(c.path));
                if (error_of(r) != c.create) {
                    wrong.push_back(std::string(c.path) + ": create gave " + std::to_string(error_of(r)));
                    continue;
                }
                // An expected failure leaves no handle to examine or close.
                if (r.carry()) continue;
                pc::Regs info{};
                info.bx = r.ax;
                bool device = (dos(0x4400, info).dx & 0x80) != 0;
                if (device != c.device) wrong.push_back(std::string(c.path) + ": device bit wrong");
                pc::Regs w{};
                w.bx = r.ax, w.cx = 3, w.ds = SEG, w.dx = BUFFER;
                // A device has to accept all three bytes of "abc"; the ordinary files are left
                // empty.
                if (c.device && dos(0x4000, w).ax != 3)
                    wrong.push_back(std::string(c.path) + ": write");
                pc::Regs cl{};
                cl.bx = r.ax;
                dos(0x3E00, cl);
            }
            // A device name cannot be made a directory, deleted or used as a new name: each call
            // must give 5, access denied. F.TXT is the source of every rename and must still be
            // there afterwards.
            for (const char* d : {"CON", "C:\\QM\\NUL.X", "PRN.TXT", "COM2"}) {
                mkdirs.push_back(error_of(dos(0x3900, path_regs(d))));
                deletes.push_back(error_of(dos(0x4100, path_regs(d))));
                pc::Regs rn = path_regs("C:\\QM\\F.TXT");
                put_string(SECOND_PATH, d);
                rn.es = SEG, rn.di = SECOND_PATH;
                renames.push_back(error_of(dos(0x5600, rn)));
            }
            return 0;
        });
        EXPECT_EQ(pc.run("DEVICES"), 0);
        EXPECT_EQ(pc.file("C:\\QM\\F.TXT"), "f");
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_EQ(mkdirs, (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(deletes, (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(renames, (std::vector<int>{5, 5, 5, 5}));
    std::vector<std::string> host_names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(box.drive())) {
        // The stem drops the extension, so NUL.DAT is found as NUL, and upper case finds a host
        // file however its name is written. COM5 and CONX, created above, do not match.
        std::string base = upper(e.path().stem().string());
        if (base == "CON" || base == "NUL" || base == "PRN" || base == "AUX" ||
            (base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) && base[3] >= '1' &&
             base[3] <= '4'))
            host_names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(host_names, std::vector<std::string>{});
    EXPECT_EQ(box.outside(), before);
}

}  // namespace
