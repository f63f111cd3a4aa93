// OpenFile's search order for a bare name, names used as given, the OFSTRUCT
// it fills, and the far-string helpers.
#include "pc/dos.h"
#include "tests/win16/probe.h"

namespace {

using namespace win16;
using win16::testing::probe_log;

struct Opened {
    HFILE result;
    OFSTRUCT ofs;
};

class Files : public win16::testing::ProbeSession {
protected:
    void SetUp() override {
        ProbeSession::SetUp();
        pc.install_program("C:\\APP\\PROBE.EXE", "PROBE");
        // The probe opens what it is told, in its own task (its directory, its current directory).
        probe_log().answer = [this](HWND, UINT msg, WPARAM mode, LPARAM, LRESULT&) {
            if (msg != WM_USER + 1) return false;
            GuestLocal ofs(sizeof(OFSTRUCT));
            last.result = OpenFile(GuestString(name), ofs.ptr(), UINT(mode));
            pc::far_read(ofs.ptr(), &last.ofs, sizeof last.ofs);
            return true;
        };
        start("WIN C:\\APP\\PROBE.EXE");
        probe = session().find_window("PROBE", "Probe");
    }
    Opened open(const std::string& n, UINT mode = OF_EXIST) {
        name = n;
        last = Opened{99, {}};
        run([&] { PostMessage(probe, WM_USER + 1, mode, 0); });
        return last;
    }
    std::string name;
    Opened last{};
    HWND probe = 0;
};

TEST_F(Files, ABareNameIsSearchedInTheWindowsOrder) {
    const char* places[] = {"C:\\DATA.DAT", "C:\\WINDOWS\\DATA.DAT", "C:\\WINDOWS\\SYSTEM\\DATA.DAT",
                            "C:\\APP\\DATA.DAT", "C:\\QM\\DATA.DAT"};
    for (const char* p : places) pc.put_file(p, "x");
    for (const char* p : places) {
        Opened o = open("data.dat");
        EXPECT_GE(o.result, 0) << p;
        EXPECT_EQ(std::string(o.ofs.szPathName), p);
        EXPECT_EQ(o.ofs.cBytes, 136);
        EXPECT_EQ(o.ofs.nErrCode, 0);
        run([p] { pc::dos_delete(p); });
    }
    Opened none = open("DATA.DAT");
    EXPECT_EQ(none.result, HFILE_ERROR);
    EXPECT_EQ(none.ofs.nErrCode, 2);
}

TEST_F(Files, ANameWithADirectoryIsUsedAsGivenAndTheHandleIsClosedAgain) {
    pc.put_file("C:\\QM\\X.DAT", "x");
    Opened o = open("C:\\QM\\X.DAT");
    EXPECT_GE(o.result, 0);
    EXPECT_EQ(std::string(o.ofs.szPathName), "C:\\QM\\X.DAT");
    EXPECT_EQ(open("\\WINDOWS\\X.DAT").result, HFILE_ERROR);
    EXPECT_EQ(open("C:\\NODIR\\X.DAT").ofs.nErrCode, 3);
    // Closed: the same handle comes back each time.
    EXPECT_EQ(open("C:\\QM\\X.DAT").result, o.result);
}

TEST_F(Files, OfDeleteRemovesTheFileItFinds) {
    pc.put_file("C:\\WINDOWS\\GONE.DAT", "x");
    EXPECT_GE(open("GONE.DAT", OF_DELETE).result, 0);
    EXPECT_FALSE(pc.exists("C:\\WINDOWS\\GONE.DAT"));
}

TEST_F(Files, FarStringsCopyConcatenateAndCompare) {
    std::string copied;
    INT length = 0, equal = 1;
    run([&] {
        GuestLocal buf(32);
        lstrcpy(buf.ptr(), GuestString("QM_"));
        lstrcat(buf.ptr(), GuestString("WIN"));
        copied = read_far_string(buf.ptr());
        length = lstrlen(buf.ptr());
        equal = lstrcmpi(buf.ptr(), GuestString("qm_win"));
    });
    EXPECT_EQ(copied, "QM_WIN");
    EXPECT_EQ(length, 6);
    EXPECT_EQ(equal, 0);
}

}  // namespace
