// QM_WIN's driver-API answer, hooked on INT 15h in front of the DOS controller
// (the order under Windows) or alone, reached through the client routines.
#include <gtest/gtest.h>

#include <memory>

#include "app/lib/catalog.h"
#include "pc/cpu.h"
#include "sim/harness.h"
#include "up/isqminst.h"
#include "up/qmfkti15.h"
#include "winprogs/qm_win.h"

using namespace up;
using winprogs::QmWinData;

namespace {

QmWinData* g_data = nullptr;

void host_qm_win(pc::Regs& r) {
    if (r.ax == QM_API_AX && r.bx == QM_SIGNATURE) winprogs::qm_win_answer(*g_data, r);
    pc::jump_to(g_data->int15_previous, r);
}

class QmWinApi : public ::testing::TestWithParam<bool> {
protected:
    QmWinApi() : data(std::make_unique<QmWinData>()) {
        app::register_deliverables();
        g_data = data.get();
        if (with_tsr()) {
            pc.put_file("C:\\QM\\USERS.DAT", std::string(128, 'u'));
            pc.install_program("C:\\QM\\QM_TSR.EXE", "QM_TSR");
            EXPECT_EQ(pc.run("C:\\QM\\QM_TSR.EXE @S C:\\QM\\USERS.DAT C:\\QM\\OUT.DAT"), 0);
        }
        data->int15_previous = pc.machine().vector(0x15);
        pc.machine().set_vector(0x15, pc::make_entry(&host_qm_win));
    }
    bool with_tsr() const { return GetParam(); }
    uint8_t tsr_bits() const { return with_tsr() ? ST_TSR_ANSWERED : 0; }

    pc::Regs call(uint8_t f, uint16_t dx = 0, uint16_t di = 0) {
        pc::Regs out{};
        run([&] { out = qm_int15(f, dx, di); });
        return out;
    }
    int16_t fkt(uint8_t f, uint16_t dx = 0, uint16_t di = 0) {
        int16_t out = 0;
        run([&] { out = QMFKTI15(f, dx, di); });
        return out;
    }
    void run(std::function<void()> body) {
        pc.add_program("CLIENT", [body] {
            body();
            return 0;
        });
        pc.run("CLIENT");
    }

    sim::Pc pc;
    std::unique_ptr<QmWinData> data;
};

TEST_P(QmWinApi, PresenceInTheHighNibble) {
    pc::Regs r = call(FKT_PRESENT);
    EXPECT_EQ(r.dx, QM_PRESENCE_REPLY);
    EXPECT_EQ(r.ch(), ST_WIN_ANSWERED | tsr_bits());
    int installed = -1;
    run([&] { installed = ISQMINST(); });
    EXPECT_EQ(installed, with_tsr() ? QMBOTH : QMWIN);
}

// Function, what the Windows side adds to CH, and whether the DOS side knows it.
struct Answer {
    uint8_t fkt;
    uint8_t win_bits;
    bool dos_knows;
};

TEST_P(QmWinApi, StatusBitsPerFunction) {
    const Answer table[] = {
        {FKT_CHECK_ON, 0x10, true},      {FKT_SET_SESSION, 0x10, true},  {FKT_KBD_OFF, 0x10, true},
        {FKT_KBD_ON, 0x10, true},        {FKT_PLAY_STOP, 0x10, true},    {FKT_WIN_PLAY, 0x10, false},
        {FKT_WIN_LOADED, 0x10, false},   {FKT_WIN_SHUTDOWN, 0x10, false}, {FKT_GET_SEGMENT, 0x90, true},
        {FKT_TNI_PLAY, 0x90, true},      {FKT_LAST_PLAY, 0x90, true},    {FKT_GET_ERROR, 0x90, true},
        {FKT_USER_SET, 0x90, true},      {77, 0x90, false},
    };
    for (const Answer& a : table) {
        uint8_t ch = call(a.fkt).ch();
        uint8_t dos = !with_tsr() ? 0 : a.dos_knows ? ST_TSR_ANSWERED : ST_TSR_ANSWERED | ST_TSR_UNKNOWN;
        EXPECT_EQ(ch & 0xF0, a.win_bits) << int(a.fkt);
        if (a.fkt != FKT_USER_SET) {
            EXPECT_EQ(ch & 0x0F, dos) << int(a.fkt);
        }
        EXPECT_EQ(ch & ST_WIN_RESERVED, 0) << int(a.fkt);
    }
    EXPECT_EQ(fkt(FKT_WIN_LOADED), 0);
    // Unknown on both sides is a failure; alone, bit 7 by itself reads as success.
    EXPECT_EQ(fkt(77), int16_t(with_tsr() ? 0xFF00 : 0));
    EXPECT_EQ(data->loads, 2);
    EXPECT_NE(data->work & winprogs::QW_WORK_SHUTDOWN, 0);
}

TEST_P(QmWinApi, TablesHaveTheControllersCapacities) {
    struct Table {
        uint8_t clear, add;
        int capacity;
        const int16_t* count;
    };
    const Table tables[] = {
        {FKT_FILTER_CLEAR, FKT_FILTER_ADD, 300, &data->iFiltAnz},
        {FKT_TNA_CLEAR, FKT_TNA_ADD, 140, &data->iTnAAnz},
        {FKT_TNI_CLEAR, FKT_TNI_ADD, 1024, &data->iTnIAnz},
        {FKT_NEU_CLEAR, FKT_NEU_NEW, 140, &data->iNeuAnz},
    };
    for (const Table& t : tables) {
        std::vector<int16_t> results;
        run([&] {
            QMFKTI15(t.clear, 0, 0);
            for (int i = 0; i <= t.capacity; ++i) results.push_back(QMFKTI15(t.add, uint16_t(0x1E00 + i), 0));
        });
        EXPECT_EQ(*t.count, t.capacity) << int(t.add);
        for (int i = 0; i < t.capacity; ++i) ASSERT_EQ(results[size_t(i)], 0) << int(t.add) << " " << i;
        int16_t full = results.back();
        EXPECT_NE(full & 0x20, 0) << int(t.add);
        EXPECT_EQ(full & 0x02, with_tsr() ? 0x02 : 0) << int(t.add);
    }
}

TEST_P(QmWinApi, ReassignmentPool) {
    std::vector<int16_t> r;
    run([&] {
        QMFKTI15(FKT_NEU_CLEAR, 0, 0);
        r.push_back(QMFKTI15(FKT_NEU_EMPTY, 0, 0));   // no entry yet
        r.push_back(QMFKTI15(FKT_NEU_APPEND, 1, 0));  // no entry yet
        QMFKTI15(FKT_NEU_NEW, 0x1E, 0);
        for (int i = 0; i < 1024; ++i) QMFKTI15(FKT_NEU_APPEND, uint16_t(i), 0);
        r.push_back(QMFKTI15(FKT_NEU_APPEND, 0xFFFF, 0));  // beyond the pool
        QMFKTI15(FKT_NEU_EMPTY, 0, 0);
        QMFKTI15(FKT_NEU_APPEND, 0x4141, 0);
        QMFKTI15(FKT_NEU_NEW, 0x30, 0x0003);
        QMFKTI15(FKT_NEU_APPEND, 0x4242, 0);
    });
    EXPECT_NE(r[0] & 0x20, 0);
    EXPECT_NE(r[1] & 0x20, 0);
    EXPECT_NE(r[2] & 0x20, 0);
    ASSERT_EQ(data->iNeuAnz, 2);
    EXPECT_EQ(data->wNeuLan[0], 1);
    EXPECT_EQ(data->wNeuPos[1], 1);
    EXPECT_EQ(data->wNeuPool[1], 0x4242);
    EXPECT_EQ(data->wNeuStat[1], 0x0003);
}

TEST_P(QmWinApi, LockStateAndRests) {
    pc::Regs st{};
    int16_t play_locked = 0;
    run([&] {
        QMFKTI15(FKT_SET_SESSION, 1, 0);
        QMFKTI15(FKT_SET_LOCK, 0x0001, 0);  // DL 1: lock
        play_locked = QMFKTI15(FKT_WIN_PLAY, 0, 0);
        QMFKTI15(FKT_TNI_REST, 3, 0);
        QMFKTI15(FKT_TNA_REST, 2, 0);
        QMFKTI15(FKT_SET_MOUSE, 1, 0);
        st = qm_int15(FKT_GET_STATE);
    });
    EXPECT_EQ(data->sperre, 1);
    EXPECT_NE(data->work & winprogs::QW_WORK_LOCK, 0);
    EXPECT_NE(play_locked & 0x20, 0);  // no typing while locked
    EXPECT_EQ(data->iTnIRest, 3);
    EXPECT_EQ(data->iTnARest, 2);
    EXPECT_EQ(data->byMaus, 1);
    EXPECT_EQ(st.dl(), 1);  // both sides locked; the DOS side answers last
    EXPECT_EQ(st.di, 1);
    // A function lock holds the lock unless the call forces it.
    run([&] {
        QMFKTI15(FKT_SET_FKT_LOCK, 1, 0);
        QMFKTI15(FKT_SET_LOCK, 0x0000, 0);
    });
    EXPECT_EQ(data->sperre, 1);
    run([&] { QMFKTI15(FKT_SET_LOCK, 0x0100, 0); });
    EXPECT_EQ(data->sperre, 0);
    EXPECT_NE(data->work & winprogs::QW_WORK_UNLOCK, 0);
}

TEST_P(QmWinApi, NoUserFileNoLockNoHotKey) {
    data->nouser = 1;
    data->bySperrScan = tsr::NO_HOTKEY;
    int16_t lock = 0;
    run([&] {
        QMFKTI15(FKT_HOTKEY_SET, 0x1E, 4);
        lock = QMFKTI15(FKT_SET_LOCK, 0x0101, 0);
    });
    EXPECT_EQ(lock, 0);
    EXPECT_EQ(data->sperre, 0);
    EXPECT_EQ(data->bySperrScan, tsr::NO_HOTKEY);
    EXPECT_EQ(data->work & winprogs::QW_WORK_LOCK, 0);
}

TEST_P(QmWinApi, OtherCallsPassUntouched) {
    pc::Regs got{};
    run([&] {
        pc::Regs r{};
        r.ax = QM_API_AX, r.bx = 0x1234, r.cx = 0x0001, r.dx = 0x2222;
        pc::int86(0x15, r);
        got = r;
    });
    EXPECT_EQ(got.cx, 0x0001);
    EXPECT_EQ(got.dx, 0x2222);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDosController, QmWinApi, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithQmTsr" : "Alone"; });

}  // namespace

namespace {

TEST(QmWinTyping, KeyMessagesOfKeyWords) {
    using namespace winprogs;
    QwKeyMessage m[4];
    ASSERT_EQ(key_messages(0x1E61, m), 2);  // a
    EXPECT_EQ(m[0].message, WM_KEYDOWN);
    EXPECT_EQ(m[0].vk, UINT('A'));
    EXPECT_EQ(DWORD(m[0].lparam), 0x001E0001u);
    EXPECT_EQ(m[1].message, WM_KEYUP);
    EXPECT_EQ(DWORD(m[1].lparam), 0xC01E0001u);
    ASSERT_EQ(key_messages(0x1E41, m), 4);  // A: Shift around it
    EXPECT_EQ(m[0].vk, VK_SHIFT);
    EXPECT_EQ(m[1].vk, UINT('A'));
    EXPECT_EQ(m[3].vk, VK_SHIFT);
    EXPECT_EQ(m[3].message, WM_KEYUP);
    ASSERT_EQ(key_messages(0x0221, m), 4);  // !
    EXPECT_EQ(m[1].vk, UINT('1'));
    ASSERT_EQ(key_messages(0x1C0D, m), 2);
    EXPECT_EQ(m[0].vk, VK_RETURN);
    ASSERT_EQ(key_messages(0x4800, m), 2);
    EXPECT_EQ(m[0].vk, VK_UP);
    EXPECT_EQ(key_messages(0x0041, m), 0);  // no scan code
    EXPECT_EQ(key_messages(0xE00D, m), 0);  // beyond the table
}

}  // namespace
