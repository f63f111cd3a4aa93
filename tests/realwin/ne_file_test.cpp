// The NE writer and reader: a module written and read back, the cases the
// writer refuses, files the reader refuses, and the Windows character set.
#include "app/lib/ne_file.h"

#include <gtest/gtest.h>

namespace {

using app::NeModule;

// The valid module the tests start from. Each call builds a new one, so a test can spoil its copy
// without touching another's, or call again for the expected values.
NeModule library() {
    NeModule m;
    m.name = "Probe";
    m.description = "DLL f\xFCr Tests";
    m.library = true;
    // The relocation starts at offset 1 and fills the four bytes between 55h and C3h with a far
    // pointer. Its target is ordinal 121 of module reference 2; references count from 1, so that
    // is USER.
    m.segments = {{{0x55, 0xFF, 0xFF, 0, 0, 0xC3}, app::NE_SEG_MOVEABLE | app::NE_SEG_PRELOAD, 6,
                   {{app::NE_ADDR_FARPTR, app::NE_REL_ORDINAL, 1, 2, 121}}},
                  {{1, 2, 3, 4}, app::NE_SEG_DATA | app::NE_SEG_MOVEABLE | app::NE_SEG_SHARED, 0x1000, {}}};
    m.module_references = {"KERNEL", "USER"};
    // A gap between 2 and 5, and an entry known by ordinal only.
    m.entries = {{1, 1, 0x10, 3, "LibMain"}, {2, 1, 0x18, 3, "Hook"}, {5, 1, 0x20, 3, ""}, {6, 1, 0x28, 3, "WEP"}};
    // Segment numbers count from 1 as well: 2 is the data segment, and CS 1 below is the code
    // segment.
    m.auto_data = 2;
    m.cs = 1, m.ip = 0x08;
    return m;
}

TEST(NeFile, LibraryReadsBackAsWritten) {
    std::string error;
    std::vector<uint8_t> file = app::write_ne(library(), error);
    ASSERT_FALSE(file.empty()) << error;
    // From 4Eh up to 6Ch are 30 bytes, just the length of the message, so this pins both the DOS
    // stub's text and its place in the file.
    EXPECT_EQ(std::string(file.begin() + 0x4E, file.begin() + 0x6C), "This program requires Windows.");
    NeModule m;
    ASSERT_EQ(app::read_ne(file, m, error), 0) << error;
    EXPECT_EQ(m.name, "PROBE");  // resident names are upper case
    EXPECT_EQ(m.description, "DLL f\xFCr Tests");
    EXPECT_TRUE(m.library);
    // library() sets no flags itself; the writer has to derive them from the module being a
    // library.
    EXPECT_EQ(m.flags, app::NE_LIBRARY | app::NE_SINGLE_DATA | app::NE_PROTECTED_MODE | app::NE_I386 | app::NE_WINDOWS_API);
    ASSERT_EQ(m.segments.size(), 2u);
    EXPECT_EQ(m.segments[0].data, library().segments[0].data);
    ASSERT_EQ(m.segments[0].relocations.size(), 1u);
    EXPECT_EQ(m.segments[0].relocations[0].target1, 2);
    EXPECT_EQ(m.segments[0].relocations[0].target2, 121);
    // Only four bytes of this segment are in the file; the larger size in memory must survive
    // beside them.
    EXPECT_EQ(m.segments[1].min_alloc, 0x1000u);
    EXPECT_EQ(m.segments[1].flags, app::NE_SEG_DATA | app::NE_SEG_MOVEABLE | app::NE_SEG_SHARED);
    EXPECT_EQ(m.module_references, (std::vector<std::string>{"KERNEL", "USER"}));
    ASSERT_EQ(m.entries.size(), 4u);
    // The unused ordinals 3 and 4 must not come back as entries, and 5 and 6 must keep their
    // numbers after the gap.
    const uint16_t ordinals[] = {1, 2, 5, 6};
    const char* names[] = {"LIBMAIN", "HOOK", "", "WEP"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.entries[i].ordinal, ordinals[i]);
        EXPECT_EQ(m.entries[i].name, names[i]);
        EXPECT_EQ(m.entries[i].segment, 1);
        EXPECT_EQ(m.entries[i].offset, library().entries[i].offset);
        EXPECT_EQ(m.entries[i].flags, 3);
    }
    EXPECT_EQ(m.cs, 1);
    EXPECT_EQ(m.ip, 0x08);
    // Not set by library() either: the high byte is the major version and the low byte the minor,
    // so 030Ah is Windows 3.10.
    EXPECT_EQ(m.windows_version, 0x030A);
}

TEST(NeFile, TaskHasItsStackAndMultipleData) {
    NeModule t = library();
    t.library = false;
    t.entries = {};
    // SS names the data segment and SP is 0, which in an NE file leaves it to the loader to put SP
    // at the top of the stack it adds to that segment.
    t.stack = 0x2000, t.heap = 0x400, t.ss = 2, t.sp = 0;
    std::string error;
    NeModule m;
    ASSERT_EQ(app::read_ne(app::write_ne(t, error), m, error), 0) << error;
    EXPECT_FALSE(m.library);
    EXPECT_TRUE(m.flags & app::NE_MULTIPLE_DATA);
    EXPECT_EQ(m.stack, 0x2000);
    EXPECT_EQ(m.heap, 0x400);
    EXPECT_EQ(m.ss, 2);
    EXPECT_TRUE(m.entries.empty());
}

TEST(NeFile, WriterRefusesWhatWindowsCannotLoad) {
    struct Case {
        const char* what;
        void (*change)(NeModule&);
    };
    // Each change breaks one rule of a module that is otherwise valid. The data segment has 4
    // bytes in the file, so room for 2 is too little; there are two segments, so an entry in
    // segment 3 points nowhere.
    const Case cases[] = {
        {"no name", [](NeModule& m) { m.name = ""; }},
        {"a name over 8 characters", [](NeModule& m) { m.name = "LONGNAME9"; }},
        {"a segment over 64 KB", [](NeModule& m) { m.segments[0].data.resize(0x10000); }},
        {"less memory than file bytes", [](NeModule& m) { m.segments[1].min_alloc = 2; }},
        {"an ordinal twice", [](NeModule& m) { m.entries[1].ordinal = 1; }},
        {"ordinal 0", [](NeModule& m) { m.entries[0].ordinal = 0; }},
        {"an entry in no segment", [](NeModule& m) { m.entries[0].segment = 3; }},
    };
    for (const Case& c : cases) {
        NeModule m = library();
        c.change(m);
        std::string error;
        // A refusal has two halves: no bytes come back, and the error text says why.
        EXPECT_TRUE(app::write_ne(m, error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(NeFile, ReaderRefusesBrokenFiles) {
    std::string error;
    std::vector<uint8_t> good = app::write_ne(library(), error);
    ASSERT_FALSE(good.empty());
    NeModule m;
    std::vector<uint8_t> not_mz = good;
    not_mz[0] = 'X';
    EXPECT_EQ(app::read_ne(not_mz, m, error), -1);
    std::vector<uint8_t> not_ne = good;
    // The NE header of a written file starts at 80h; this turns its signature from NE into PE.
    not_ne[0x80] = 'P';
    EXPECT_EQ(app::read_ne(not_ne, m, error), -1);
    // Cut anywhere inside the header and its tables or the segments: refused, never read past the end.
    for (size_t cut = 0x40; cut < good.size(); cut += 7) {
        // The first cut leaves only the 64 bytes of the DOS header. Steps of 7 then let the end
        // fall at changing places within the two-byte fields and table records.
        std::vector<uint8_t> shorter(good.begin(), good.begin() + long(cut));
        EXPECT_EQ(app::read_ne(shorter, m, error), -1) << "cut at " << cut;
    }
}

TEST(NeFile, DescriptionsInTheWindowsCharacterSet) {
    std::string out;
    EXPECT_TRUE(app::to_windows_charset("DLL für Tastatur-Hook über", out));
    // The literal is split because a hex escape takes every hex digit that follows: the b and e of
    // "ber" would otherwise become part of it.
    EXPECT_EQ(out, "DLL f\xFCr Tastatur-Hook \xFC" "ber");
    EXPECT_FALSE(app::to_windows_charset("\xE2\x82\xAC", out));  // a three-byte character
    EXPECT_FALSE(app::to_windows_charset("\xC2", out));          // cut short
    EXPECT_FALSE(app::to_windows_charset("\xC2\x85", out));      // a control character
}

}  // namespace
