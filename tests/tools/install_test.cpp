// INSTALL on the virtual PC: C:\DISK stands in for the release disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/lib/catalog.h"
#include "sim/dos/dos.h"
#include "sim/dos/programs.h"
#include "sim/harness.h"
#include "sim/keyboard/input.h"

namespace {

constexpr char OLD_AUTOEXEC[] = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
const std::string INI = "[windows]\r\nload=NOTEPAD.EXE\r\nrun=\r\n[Desktop]\r\nWallpaper=(None)\r\n";

// Each instance is a fresh machine with a filled C:\DISK and an old AUTOEXEC.BAT. The map disk
// doubles as the expected result: tests compare the installed files with it. INSTALL.EXE is put on
// the drive but not into the map, so loops over disk never expect it in the target folder.
struct InstallPc {
    sim::Pc pc;
    std::map<std::string, std::string> disk;  // name -> bytes, as on C:\DISK

    explicit InstallPc(bool with_windows_files = false) {
        app::register_deliverables();
        sim::set_root_environment(pc.machine(), {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS"});
        // The tail with the program's name makes the contents of each file differ, so a copy under
        // the wrong name shows.
        for (const char* name : {"QM_TSR", "QM_DOS", "QM_SET", "QM_BYE", "SHUT_QM"})
            disk[std::string(name) + ".EXE"] = sim::program_file_bytes(name) + "new " + name;
        // Its presence on the disk is what makes INSTALL deal with WIN.INI at all.
        if (with_windows_files) disk["QM_WIN.EXE"] = "MZ the Windows side";
        disk["@QM$OUT1.DAT"] = std::string(900, 't');
        disk["QM_HELP.HLP"] = "help, new";
        disk["CODE.DAT"] = std::string(656, 'c');
        disk["README.TXT"] = "Read me.\r\n";
        for (const auto& [name, bytes] : disk) pc.put_file("C:\\DISK\\" + name, bytes);
        pc.install_program("C:\\DISK\\INSTALL.EXE", "INSTALL");
        pc.put_file("C:\\AUTOEXEC.BAT", OLD_AUTOEXEC);
    }
    // The keys are typed before the program starts and wait there for its question. The captured
    // output is cleared first, so output holds the text of this run alone, even when a test runs
    // INSTALL twice.
    int run(const std::string& args, const std::string& keys = "") {
        if (!keys.empty()) sim::type_text(pc.machine(), keys);
        pc.dos().captured_output.clear();
        int code = pc.run("C:\\DISK\\INSTALL" + (args.empty() ? "" : " " + args));
        output = pc.dos().captured_output;
        return code;
    }
    std::string file(const std::string& path) { return pc.file(path).value_or("<none>"); }
    std::vector<std::string> names_in(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(pc.drive() / folder)) names.push_back(e.path().filename());
        // The order of a directory iterator is unspecified; sorting makes the list the same on
        // each run.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string output;
};

TEST(Install, AFreshInstallCopiesEveryFileOfTheDiskButItself) {
    InstallPc t;
    // With /N INSTALL asks nothing and leaves the start-up files as they are, so no keys are
    // needed.
    EXPECT_EQ(t.run("/N"), 0) << t.output;
    for (const auto& [name, bytes] : t.disk) EXPECT_EQ(t.file("C:\\QM\\" + name), bytes) << name;
    EXPECT_FALSE(t.pc.exists("C:\\QM\\INSTALL.EXE"));
    // The loop above would not notice an extra file; the count does.
    EXPECT_EQ(t.names_in("QM").size(), t.disk.size()) << "no temporary file stays";
    EXPECT_EQ(t.file("C:\\AUTOEXEC.BAT"), OLD_AUTOEXEC);
    EXPECT_FALSE(t.pc.exists("C:\\AUTOEXEC.BAK"));
    EXPECT_EQ(t.output.find("kept"), std::string::npos) << t.output;
}

TEST(Install, IntoAFolderBelowFoldersThatDoNotExistYet) {
    InstallPc t;
    // Lower case, a closing backslash and a lower-case switch are accepted too, and both parent
    // folders are created on the way.
    EXPECT_EQ(t.run("c:\\apps\\tools\\qm\\ /n"), 0) << t.output;
    EXPECT_EQ(t.file("C:\\APPS\\TOOLS\\QM\\QM_TSR.EXE"), t.disk["QM_TSR.EXE"]);
}

TEST(Install, AnUpgradeKeepsTheUsersFilesByteForByteAndSaysSo) {
    InstallPc t;
    // CODE.DAT is also on the disk, with the same 656 bytes in length but other contents, so the
    // check fails if the user's copy is replaced. The other names are not on the disk, yet must be
    // reported as kept as well.
    const std::map<std::string, std::string> users = {
        {"@QM$USER.DAT", std::string(128, 'u')}, {"@QM$ADAT.DAT", "active"}, {"@QM$OPTI.DAT", "options"},
        {"MY.EDA", "settings"}, {"MACRO.MAK", "macro"}, {"CODE.DAT", std::string(656, 'k')}};
    for (const auto& [name, bytes] : users) t.pc.put_file("C:\\QM\\" + name, bytes);
    t.pc.put_file("C:\\QM\\QM_TSR.EXE", "old controller");
    // Shares the @QM$ prefix with the user's files but belongs to the product, so it has to be
    // replaced.
    t.pc.put_file("C:\\QM\\@QM$OUT1.DAT", "old texts");
    EXPECT_EQ(t.run("/N"), 0) << t.output;
    for (const auto& [name, bytes] : users) {
        EXPECT_EQ(t.file("C:\\QM\\" + name), bytes) << name;
        EXPECT_NE(t.output.find(" " + name), std::string::npos) << name << " not reported kept: " << t.output;
    }
    EXPECT_NE(t.output.find("kept your files:"), std::string::npos) << t.output;
    EXPECT_EQ(t.file("C:\\QM\\QM_TSR.EXE"), t.disk["QM_TSR.EXE"]);
    EXPECT_EQ(t.file("C:\\QM\\@QM$OUT1.DAT"), t.disk["@QM$OUT1.DAT"]);
}

// One way for the disk to fail: set arms it on the simulated DOS, and says is the part of the
// message it must lead to.
struct Fault {
    const char* what;
    void (*set)(sim::DosFaults&);
    const char* says;
};

TEST(Install, AFullDiskOrAWriteErrorStopsNamingTheFileAndLeavesNoBrokenProgram) {
    // The message carries the DOS error number, 29 for a write fault and 5 for access denied,
    // while a full disk gets words of its own.
    const std::vector<Fault> faults = {
        {"disk full", [](sim::DosFaults& f) { f.disk_full = true; }, "cannot be written: the disk is full."},
        {"write error on the third write", [](sim::DosFaults& f) { f.fail_write = 3; }, "cannot be written (DOS error 29)."},
        {"rename fails", [](sim::DosFaults& f) { f.fail_rename = 1; }, "cannot be written (DOS error 5)."},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        InstallPc t;
        t.pc.put_file("C:\\QM\\QM_TSR.EXE", "old controller");
        t.pc.put_file("C:\\QM\\@QM$USER.DAT", std::string(128, 'u'));
        // Armed after the old files are in place and cleared before the checks, so the fault
        // covers just the run of INSTALL.
        fault.set(t.pc.dos().faults);
        // The exit code is 5 for each of these faults, whatever DOS error the message names.
        EXPECT_EQ(t.run("/Y"), 5);
        t.pc.dos().faults = {};
        EXPECT_NE(t.output.find(fault.says), std::string::npos) << t.output;
        EXPECT_NE(t.output.find("INSTALL: C:\\QM\\"), std::string::npos) << t.output;
        // The temporary file must go even when the failing step is the rename.
        EXPECT_FALSE(t.pc.exists("C:\\QM\\INSTALL.$$$"));
        for (const auto& [name, bytes] : t.disk) {
            std::string there = t.file("C:\\QM\\" + name);
            // The run may stop before or after this file's turn, so old and new contents are both
            // right, but nothing between. A file that had no older copy is either complete or
            // absent.
            if (name == "QM_TSR.EXE") EXPECT_TRUE(there == bytes || there == "old controller") << there;
            else EXPECT_TRUE(there == bytes || there == "<none>") << name << " is half-copied";
        }
        EXPECT_EQ(t.file("C:\\QM\\@QM$USER.DAT"), std::string(128, 'u'));
        EXPECT_EQ(t.file("C:\\AUTOEXEC.BAT"), OLD_AUTOEXEC) << "stopped before the start-up files";
    }
}

TEST(Install, AutoexecIsChangedOnlyAfterYesAndTheOldOneKept) {
    // The folder joins the path first, then QM_DOS is started by its full name.
    const std::string added = "PATH %PATH%;C:\\QM\r\nC:\\QM\\QM_DOS\r\n";
    struct Case {
        const char* args;
        const char* keys;
        bool changed;
    };
    // The switches answer in advance, so those cases type no keys. In "xy" the x is no answer: the
    // question stays open until the y.
    for (const Case& c : std::vector<Case>{{"/Y", "", true}, {"/N", "", false}, {"", "xy", true}, {"", "n", false}}) {
        SCOPED_TRACE(std::string(c.args) + " keys " + c.keys);
        InstallPc t;
        EXPECT_EQ(t.run(c.args, c.keys), 0) << t.output;
        EXPECT_EQ(t.file("C:\\AUTOEXEC.BAT"), c.changed ? OLD_AUTOEXEC + added : OLD_AUTOEXEC);
        EXPECT_EQ(t.file("C:\\AUTOEXEC.BAK"), c.changed ? OLD_AUTOEXEC : "<none>");
        EXPECT_FALSE(t.pc.exists("C:\\AUTOEXEC.$$$"));
        // Only a run without a switch asks, so only there must the question appear in the output.
        if (!*c.args) EXPECT_NE(t.output.find("AUTOEXEC.BAT (the old one is kept as AUTOEXEC.BAK)? (Y/N) "),
                                std::string::npos) << t.output;
    }
}

TEST(Install, AutoexecLinesGoBeforeWindowsStarts) {
    struct Case {
        const char* what;
        std::string before, after;
    };
    const std::string lines = "PATH %PATH%;C:\\QM\r\nC:\\QM\\QM_DOS\r\n";
    // The lines go in front of the one that starts WIN, even when it has a path and a switch, and
    // what follows it stays behind. A last line without a line end gets one first, or PATH would
    // run on into it. The 1Ah mark is dropped, since DOS takes it as the end of the text and lines
    // after it would not count.
    const std::vector<Case> cases = {
        {"before WIN", "PATH C:\\DOS\r\nC:\\WINDOWS\\WIN.COM /3\r\nECHO bye\r\n",
         "PATH C:\\DOS\r\n" + lines + "C:\\WINDOWS\\WIN.COM /3\r\nECHO bye\r\n"},
        {"no line end at the end", "PATH C:\\DOS", "PATH C:\\DOS\r\n" + lines},
        {"no AUTOEXEC.BAT", "", lines},
        {"a DOS end-of-file mark", "PATH C:\\DOS\r\n\x1A", "PATH C:\\DOS\r\n" + lines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallPc t;
        // The constructor has already written an AUTOEXEC.BAT. An empty before therefore means no
        // file at all, not an empty one.
        std::filesystem::remove(t.pc.drive() / "AUTOEXEC.BAT");
        if (!c.before.empty()) t.pc.put_file("C:\\AUTOEXEC.BAT", c.before);
        EXPECT_EQ(t.run("/Y"), 0) << t.output;
        EXPECT_EQ(t.file("C:\\AUTOEXEC.BAT"), c.after);
        // A backup is made only where there was a file to back up.
        EXPECT_EQ(t.pc.exists("C:\\AUTOEXEC.BAK"), !c.before.empty());
    }
}

TEST(Install, WinIniGetsQmWinOnItsLoadLineWhenTheDiskHasTheWindowsSide) {
    struct Case {
        const char* what;
        std::string before, after;
    };
    // An existing load= line keeps its programs and gets the new one after a space. Keys and
    // section names match in any case and keep their spelling. Without a load= line in [windows],
    // one is added at the end of that section, before [x]; without the section, both go to the end
    // of the file, after a line end if that is missing. A load= line in another section doesn't
    // count.
    const std::vector<Case> cases = {
        {"a load= line", INI, "[windows]\r\nload=NOTEPAD.EXE C:\\QM\\QM_WIN.EXE\r\nrun=\r\n[Desktop]\r\nWallpaper=(None)\r\n"},
        {"an empty load= line", "[windows]\r\nLoad=\r\n", "[windows]\r\nLoad=C:\\QM\\QM_WIN.EXE\r\n"},
        {"no load= line", "[Desktop]\r\nA=1\r\n[Windows]\r\nrun=\r\n[x]\r\n",
         "[Desktop]\r\nA=1\r\n[Windows]\r\nrun=\r\nload=C:\\QM\\QM_WIN.EXE\r\n[x]\r\n"},
        {"no [windows] section", "[Desktop]\r\nA=1", "[Desktop]\r\nA=1\r\n[windows]\r\nload=C:\\QM\\QM_WIN.EXE\r\n"},
        {"load= of another section", "[x]\r\nload=A\r\n[windows]\r\n",
         "[x]\r\nload=A\r\n[windows]\r\nload=C:\\QM\\QM_WIN.EXE\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The true puts QM_WIN.EXE on the disk, without which WIN.INI would not be touched.
        InstallPc t(true);
        t.pc.put_file("C:\\WINDOWS\\WIN.INI", c.before);
        EXPECT_EQ(t.run("/Y"), 0) << t.output;
        EXPECT_EQ(t.file("C:\\WINDOWS\\WIN.INI"), c.after);
        EXPECT_EQ(t.file("C:\\WINDOWS\\WIN.BAK"), c.before);
    }
}

TEST(Install, WinIniIsLeftAloneWithoutWindowsFilesOrWithoutYes) {
    // Each pass leaves out one of the two conditions: first the yes without the Windows file, then
    // the Windows file without the yes. Neither is enough alone.
    for (bool windows_files : {false, true}) {
        InstallPc t(windows_files);
        t.pc.put_file("C:\\WINDOWS\\WIN.INI", INI);
        EXPECT_EQ(t.run(windows_files ? "/N" : "/Y"), 0) << t.output;
        EXPECT_EQ(t.file("C:\\WINDOWS\\WIN.INI"), INI);
        EXPECT_FALSE(t.pc.exists("C:\\WINDOWS\\WIN.BAK"));
    }
}

TEST(Install, InstallingTwiceIsHarmless) {
    InstallPc t(true);
    t.pc.put_file("C:\\WINDOWS\\WIN.INI", INI);
    ASSERT_EQ(t.run("/Y"), 0) << t.output;
    // Taken after the first run, so the second run is measured against what INSTALL itself wrote.
    std::string autoexec = t.file("C:\\AUTOEXEC.BAT"), ini = t.file("C:\\WINDOWS\\WIN.INI");
    t.pc.put_file("C:\\QM\\@QM$USER.DAT", std::string(128, 'u'));
    EXPECT_EQ(t.run("/Y"), 0) << t.output;
    EXPECT_EQ(t.file("C:\\AUTOEXEC.BAT"), autoexec);
    EXPECT_EQ(t.file("C:\\WINDOWS\\WIN.INI"), ini);
    // A second backup would have overwritten this one with the already changed file, and the
    // user's original would be lost.
    EXPECT_EQ(t.file("C:\\AUTOEXEC.BAK"), OLD_AUTOEXEC) << "the backup is the file before the first install";
    EXPECT_EQ(t.file("C:\\WINDOWS\\WIN.BAK"), INI);
    EXPECT_NE(t.output.find("C:\\AUTOEXEC.BAT starts QM_DOS already."), std::string::npos) << t.output;
    EXPECT_NE(t.output.find("WIN.INI starts QM_WIN already."), std::string::npos) << t.output;
    // CODE.DAT came from the first run, but once it is in the folder it counts as the user's, like
    // @QM$USER.DAT.
    for (const char* kept : {"kept your files:", " CODE.DAT", " @QM$USER.DAT"})
        EXPECT_NE(t.output.find(kept), std::string::npos) << t.output;
    for (const auto& [name, bytes] : t.disk)
        if (name != "CODE.DAT") EXPECT_EQ(t.file("C:\\QM\\" + name), bytes) << name;
}

TEST(Install, RefusesUnderWindowsAndCopiesNothing) {
    InstallPc t;
    t.pc.machine().windows_running = true;
    // Even /Y doesn't get past this refusal, which has an exit code of its own, 1.
    EXPECT_EQ(t.run("/Y"), 1);
    EXPECT_NE(t.output.find("not from a DOS window of Windows"), std::string::npos) << t.output;
    EXPECT_FALSE(t.pc.exists("C:\\QM\\QM_TSR.EXE"));
    EXPECT_EQ(t.file("C:\\AUTOEXEC.BAT"), OLD_AUTOEXEC);
}

TEST(Install, ABadCommandLineShowsTheUsageAndChangesNothing) {
    // A folder so long that its files' names would not fit into a DOS name.
    const std::string too_long = "C:\\" + std::string(56, 'A') + "\\QMQMQMQM";
    // In order: an unknown switch, two switches that contradict each other, two folders, a folder
    // without a drive, a drive without a folder, a digit as the drive, and the folder that is too
    // long.
    for (const std::string& args : {std::string("/X"), std::string("/Y /N"), std::string("C:\\A C:\\B"),
                                    std::string("QM"), std::string("C:"), std::string("1:\\QM"), too_long}) {
        SCOPED_TRACE(args);
        InstallPc t;
        EXPECT_EQ(t.run(args), 2);
        EXPECT_NE(t.output.find("Usage: INSTALL [drive:\\folder] [/Y | /N]"), std::string::npos) << t.output;
        EXPECT_FALSE(t.pc.exists("C:\\QM\\QM_TSR.EXE"));
    }
}

TEST(Install, RefusesToInstallIntoTheFolderItRunsFrom) {
    InstallPc t;
    // The closing backslash must not hide that this is the same folder. The exit code is 2, as for
    // a bad command line.
    EXPECT_EQ(t.run("C:\\DISK\\ /Y"), 2);
    EXPECT_NE(t.output.find("the files are in C:\\DISK already"), std::string::npos) << t.output;
    // Copying a file onto itself could leave it empty, so the contents are compared, not just the
    // names.
    for (const auto& [name, bytes] : t.disk) EXPECT_EQ(t.file("C:\\DISK\\" + name), bytes) << name;
}

TEST(Install, MoreFilesThanItCanCopyStopsBeforeCopyingAny) {
    InstallPc t;
    // With the nine files already there this makes 73 beside INSTALL.EXE.
    for (int i = 0; i < 64; ++i) t.pc.put_file("C:\\DISK\\F" + std::to_string(i) + ".DAT", "x");
    EXPECT_EQ(t.run("/N"), 3);
    EXPECT_NE(t.output.find("more files beside INSTALL.EXE than it can copy"), std::string::npos) << t.output;
    // Not even the target folder exists, so the files are counted before anything is created.
    EXPECT_FALSE(t.pc.exists("C:\\QM"));
}

TEST(Install, AFolderWithoutTheSystemIsNoReleaseDisk) {
    sim::Pc pc;
    app::register_deliverables();
    // INSTALL.EXE stands alone in its folder, so there is nothing to copy. The exit code is 3, as
    // for too many files: in both cases the folder it runs from is unusable.
    pc.install_program("C:\\EMPTY\\INSTALL.EXE", "INSTALL");
    pc.dos().captured_output.clear();
    EXPECT_EQ(pc.run("C:\\EMPTY\\INSTALL /N"), 3);
    EXPECT_NE(pc.dos().captured_output.find("the system's files are not in C:\\EMPTY."), std::string::npos);
    EXPECT_FALSE(pc.exists("C:\\QM"));
}

}  // namespace
