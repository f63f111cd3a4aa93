// Far reads, writes and copies: plain memory in one piece, the device window
// byte by byte, overlapping copies as a byte-wise copy in the safe direction.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <vector>

#include "pc/memory.h"
#include "sim/harness.h"

using namespace sim;

namespace {

constexpr uint32_t WINDOW = 0x20000, WINDOW_END = 0x20010;

// A machine with a 16-byte device at 2000:0000 that keeps its own bytes.
struct WindowedPc : ::testing::Test {
    Pc pc;
    // Holds only addresses that were written, so an empty map shows that no write reached the
    // window.
    std::map<uint32_t, uint8_t> device;
    void SetUp() override {
        Machine& m = pc.machine();
        m.window.begin = WINDOW;
        m.window.end = WINDOW_END;
        // The count comes first because device[a] alone would insert a zero byte. An unwritten
        // address reads as EEh, which can't be mistaken for the zero of fresh plain memory.
        m.window.read = [this](uint32_t a) { return device.count(a) ? device[a] : uint8_t(0xEE); };
        m.window.write = [this](uint32_t a, uint8_t v) { device[a] = v; };
    }
    // Reads the memory array directly, past the window, so a test can tell a byte that went to the
    // device from one that went to memory.
    uint8_t plain(uint32_t a) { return pc.machine().mem.read8(a); }
};

// Starts at 1, so short ranges hold no zero and a byte that was never written shows. Past 255 the
// values wrap: of 300 bytes, number 255 is 0 and number 256 is 1 again.
std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), uint8_t(1));
    return v;
}

TEST_F(WindowedPc, WritesAndReadsOfPlainMemory) {
    auto bytes = counting(300);
    pc::far_write(pc::FarPtr{0x0100, 0x1000}, bytes.data(), uint16_t(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(plain(0x10100 + i), bytes[i]);
    std::vector<uint8_t> back(bytes.size());
    pc::far_read(pc::FarPtr{0x0100, 0x1000}, back.data(), uint16_t(back.size()));
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(device.empty());
}

TEST_F(WindowedPc, ARangeIntoTheWindowReachesTheDevice) {
    auto bytes = counting(8);
    // The offset passes FFFFh after four bytes, and the range goes on to 20000h instead of falling
    // back to 1000:0000.
    pc::far_write(pc::FarPtr{0xFFFC, 0x1000}, bytes.data(), 8);  // 1FFFCh..20003h
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(plain(0x1FFFC + i), bytes[i]);
    for (uint32_t i = 4; i < 8; ++i) EXPECT_EQ(device[0x1FFFC + i], bytes[i]);
    EXPECT_EQ(plain(0x20000), 0) << "plain memory behind the window is not written";
    std::vector<uint8_t> back(8);
    pc::far_read(pc::FarPtr{0xFFFC, 0x1000}, back.data(), 8);
    EXPECT_EQ(back, bytes);
}

TEST_F(WindowedPc, WritesWrapAtTheEndOfTheMegabyte) {
    auto bytes = counting(4);
    pc::far_write(pc::FarPtr{0xFFFE, 0xF000}, bytes.data(), 4);  // FFFFEh, FFFFFh, then 0, 1
    EXPECT_EQ(plain(0xFFFFE), 1);
    EXPECT_EQ(plain(0xFFFFF), 2);
    EXPECT_EQ(plain(0x00000), 3);
    EXPECT_EQ(plain(0x00001), 4);
}

TEST_F(WindowedPc, OverlappingCopiesMoveTheBytesWhole) {
    auto bytes = counting(64);
    pc::far_write(pc::FarPtr{0, 0x3000}, bytes.data(), 64);
    // Source 0..55 and target 8..63 overlap. Copying from the front would overwrite byte 8 with
    // byte 0 before reading it, and repeat the first eight bytes.
    pc::far_copy(pc::FarPtr{8, 0x3000}, pc::FarPtr{0, 0x3000}, 56);  // upwards
    for (uint32_t i = 0; i < 56; ++i) ASSERT_EQ(plain(0x30008 + i), bytes[i]);
    pc::far_copy(pc::FarPtr{0, 0x3000}, pc::FarPtr{8, 0x3000}, 56);  // and back down
    for (uint32_t i = 0; i < 56; ++i) ASSERT_EQ(plain(0x30000 + i), bytes[i]);
    pc::far_copy(pc::FarPtr{0, 0x2000}, pc::FarPtr{0, 0x3000}, 4);  // into the device
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(device[0x20000 + i], bytes[i]);
}

}  // namespace
