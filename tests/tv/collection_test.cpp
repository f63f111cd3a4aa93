// Collections: growth by delta, sorted insertion, owned strings, streams.
#include <cstring>

#include <gtest/gtest.h>

#include "tv/collection.h"
#include "tv/stream.h"

using namespace tv;

namespace {

TEST(Collection, GrowsByItsDeltaAndRefusesWhenItCannot) {
    TCollection grows(2, 3);
    for (int i = 0; i < 6; ++i) grows.insert(newStr("x"));
    EXPECT_EQ(grows.getCount(), 6);
    EXPECT_EQ(grows.limit, 8);

    TCollection fixed(2, 0);
    char* third = newStr("c");
    EXPECT_GE(fixed.insert(newStr("a")), 0);
    EXPECT_GE(fixed.insert(newStr("b")), 0);
    EXPECT_EQ(fixed.insert(third), -1);
    EXPECT_EQ(fixed.lastError, coOverflow);
    EXPECT_EQ(fixed.getCount(), 2);
    delete[] third;
}

TEST(Collection, RemovingKeepsTheOrderAndFreeingFreesTheItem) {
    TCollection c(10, 5);
    for (const char* s : {"a", "b", "c", "d"}) c.insert(newStr(s));
    c.atFree(1);
    void* d = c.at(2);
    c.atRemove(2);
    ASSERT_EQ(c.getCount(), 2);
    EXPECT_STREQ(static_cast<char*>(c.at(0)), "a");
    EXPECT_STREQ(static_cast<char*>(c.at(1)), "c");
    EXPECT_EQ(c.at(5), nullptr);
    EXPECT_EQ(c.lastError, coIndexError);
    delete[] static_cast<char*>(d);
}

TEST(StringCollection, SortsAndDropsDuplicates) {
    TStringCollection c(10, 5);
    char* again = newStr("bravo");
    for (const char* s : {"delta", "alpha", "charlie", "bravo"}) c.insert(newStr(s));
    c.insert(again);  // equal to one present: not stored
    ASSERT_EQ(c.getCount(), 4);
    const char* expected[] = {"alpha", "bravo", "charlie", "delta"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(static_cast<char*>(c.at(i)), expected[i]);
    EXPECT_EQ(c.indexOf(c.at(2)), 2);
    delete[] again;
}

TEST(StringCollection, GoesThroughAStreamAndBack) {
    TStringCollection c(10, 5);
    for (const char* s : {"one", "two", "three"}) c.insert(newStr(s));
    memstream s;
    c.write(s);
    s.seekg(0);
    TStringCollection back(1, 1);
    back.read(s);
    ASSERT_EQ(back.getCount(), 3);
    EXPECT_STREQ(static_cast<char*>(back.at(0)), "one");
    EXPECT_STREQ(static_cast<char*>(back.at(2)), "two");
    EXPECT_EQ(back.delta, 5);
}

TEST(Stream, StringsAndNumbersKeepTheirBytes) {
    memstream s;
    s.writeWord(0x1234);
    s.writeLong(0xA1B2C3D4);
    s.writeString("abc");
    s.writeString(nullptr);
    EXPECT_EQ(std::memcmp(s.data(), "\x34\x12\xD4\xC3\xB2\xA1\x03" "abc\xFF", 11), 0);
    s.seekg(0);
    EXPECT_EQ(s.readWord(), 0x1234);
    EXPECT_EQ(s.readLong(), 0xA1B2C3D4u);
    char buf[3];
    EXPECT_STREQ(s.readString(buf, sizeof buf), "ab");
    EXPECT_EQ(s.readString(), nullptr);
    EXPECT_TRUE(s.good());
    s.readByte();
    EXPECT_TRUE(s.fail()) << "reading past the end";
}

}  // namespace
