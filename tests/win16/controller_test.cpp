// A session over the resident DOS controller: it answers Windows programs
// through the reflected INT 15h, and after WIN the vectors are its own again.
#include "tests/win16/probe.h"
#include "up/isqminst.h"

namespace {

using namespace win16;
using win16::testing::WinPc;

int g_seen = -1;

class OverController : public WinPc {
protected:
    void SetUp() override {
        bare_session();
        pc.put_file("C:\\QM\\@QM$OUT1.DAT", std::string(90 * 100, '\0'));
        pc.install_program("C:\\QM\\QM_TSR.EXE", "QM_TSR");
        resident = pc.run("QM_TSR @S C:\\QM\\@QM$USER.DAT C:\\QM\\@QM$OUT1.DAT t");
        add_program("ASK", [](HINSTANCE, HINSTANCE, LPSTR, INT) { return g_seen = up::ISQMINST(), 0; });
    }
    int resident = -1;
};

TEST_F(OverController, WindowsToolsReachTheDosControllerAndTheVectorsStayItsOwn) {
    ASSERT_EQ(resident, 0);
    std::vector<uint8_t> vectors(m().mem.at(0u), m().mem.at(0u) + 1024);
    start("WIN ASK");
    EXPECT_EQ(g_seen, up::QMTSR);
    EXPECT_EQ(exit_windows(), 0);
    EXPECT_EQ(std::vector<uint8_t>(m().mem.at(0u), m().mem.at(0u) + 1024), vectors);
    pc.add_program("DOSASK", [] { return g_seen = up::ISQMINST(), 0; });
    g_seen = -1;
    pc.run("DOSASK");
    EXPECT_EQ(g_seen, up::QMTSR);
    EXPECT_EQ(m().stray_calls, 0);
}

}  // namespace
