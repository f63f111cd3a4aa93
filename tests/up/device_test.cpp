// A data-file name that DOS takes for a character device (CON, AUX, NUL ...)
// is refused like a file that cannot be opened, by every reader and writer
// of the data layer, and nothing is read from the keyboard or a port.
#include <gtest/gtest.h>

#include "pc/dos.h"
#include "sim/boot.h"
#include "up/add_user.h"
#include "up/aktueins.h"
#include "up/deluser.h"
#include "up/eidaform.h"
#include "up/eidaread.h"
#include "up/eidawrit.h"
#include "up/einstell.h"
#include "up/getcodet.h"
#include "up/geteinda.h"
#include "up/gettext.h"
#include "up/listuser.h"
#include "up/pr_user.h"
#include "up/qmfkti15.h"
#include "up_test.h"

using namespace uptest;

namespace {

constexpr int DENIED = pc::DOSERR_ACCESS_DENIED;
const char* const ACTIVE = "C:\\@QM$ADAT.DAT";

// A controller that answers every driver call, so that the loader opens its file.
void int15(pc::Regs& r) {
    if (r.ax != up::QM_API_AX || r.bx != up::QM_SIGNATURE) return;
    if (r.cl() == up::FKT_PRESENT) r.dx = up::QM_PRESENCE_REPLY;
    r.set_ch(uint8_t((r.ch() & 0xF0) | up::ST_TSR_ANSWERED));
    r.set_carry(false);
}

struct Reader {
    const char* what;
    std::function<int(const char* name)> run;
    int refused;  // the routine's result for a file it cannot open
};

std::vector<Reader> readers() {
    static const uint8_t scans[] = {0x1E};
    static const uint16_t stats[] = {0};
    return {
        {"einstell", [](const char* n) { return up::einstell(n); }, DENIED},
        {"AktuEins", [](const char* n) { return up::AktuEins(ACTIVE, n); }, up::EIDA_FILE_ERROR + DENIED},
        {"GetText",
         [](const char* n) {
             up::OutDat t{};
             return up::GetText(n, 0, &t);
         },
         up::TEXT_ERROR},
        {"Pr_User",
         [](const char* n) {
             int16_t rec = 0, result = 0;
             int r = up::Pr_User(n, 4, 1, "ANNA", "a", rec, result);
             return result == up::ERR ? r : -1000;
         },
         up::USER_CHECK_ERROR + DENIED},
        {"GetEinDa",
         [](const char* n) {
             char found[80] = "";
             return up::GetEinDa(n, 4, "ANNA", found);
         },
         up::USER_EIDA_ERROR + DENIED},
        {"ListUser",
         [](const char* n) {
             char line[110];
             return up::ListUser(n, 0, line);
         },
         up::USER_LIST_ERROR + DENIED},
        {"Add_User",
         [](const char* n) {
             up::UserDat u{};
             u.iUserLan = 4;
             u.iPassLan = 1;
             memcpy(u.UserNam, "ANNA", 4);
             u.Password[0] = 'a';
             return up::Add_User(n, u);
         },
         up::USER_CHECK_ERROR + DENIED},
        {"DelUser", [](const char* n) { return up::DelUser(n, 0); }, up::DEL_NO_FILE},
        {"GetCodeTab",
         [](const char* n) {
             char name[80], full[80];
             strcpy(name, n);
             up::CodeTable table{};
             return up::GetCodeTab(name, table, full);
         },
         up::CODE_NO_OPEN},
        {"GetFilterDa",
         [](const char* n) {
             uint8_t scan[4];
             uint16_t stat[4];
             return up::GetFilterDa(n, scan, stat, 4);
         },
         -DENIED},
        {"SetFilter", [](const char* n) { return up::SetFilter(n, scans, stats, 1, 1); },
         up::EIDA_FILE_ERROR + DENIED},
    };
}

TEST(DeviceNames, EveryDataFileRoutineRefusesADevice) {
    const char* const devices[] = {"CON", "con.eda", "C:\\QM\\AUX", "NUL", "C:\\QM\\NUL.DAT", "CLOCK$", "LPT1", "COM2"};
    for (const Reader& k : readers()) {
        for (const char* device : devices) {
            sim::Pc pc;
            sim::Machine& m = pc.machine();
            m.set_vector(0x15, m.add_system_entry(sim::BIOS_SEG_FOR_HOST, &int15));
            const std::string active = Eida{}.bytes();
            pc.put_file(ACTIVE, active);
            pc.put_file("C:\\QM\\KEEP.DAT", "x");
            pc.put_file("C:\\@QM$OUT1.DAT", std::string(90, '\0'));  // names without a place go beside it
            EXPECT_EQ(in_dos(pc, [&] { return k.run(device); }), k.refused) << k.what << " " << device;
            EXPECT_EQ(pc.file(ACTIVE), active) << k.what << " " << device;
            EXPECT_EQ(root_files(pc), (std::vector<std::string>{"@QM$ADAT.DAT", "@QM$OUT1.DAT", "QM"})) << k.what << " " << device;
        }
    }
}

}  // namespace
