// The split of QM_DIALO's code over segments and the post-link step that
// joins them, checked on the real build's own files: the final link before
// and after the step, and changed copies of it that the step must refuse.
#include <gtest/gtest.h>

#include <elf.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>

#include "app/qmsegs/segments.h"

namespace {

const char* const LINKED = QM_REAL_ELF_DIR "/QM_DIALO/linked.elf";
const char* const PATCHED = QM_REAL_ELF_DIR "/QM_DIALO/QM_DIALO.elf";

uint32_t code_end(const segs::Elf& elf) {
    uint32_t n = 0;
    while (elf.section(".text" + std::to_string(n))) ++n;
    return (n + 1) << 16;
}

uint32_t value(const segs::Elf& elf, const std::string& name) {
    const segs::Symbol* y = elf.symbol(name);
    return y ? y->value : 0;
}

// Where slot `offset` of the patched program leads: its far table entry.
uint32_t slot_target(segs::Elf& patched, uint32_t offset) {
    uint32_t index = (offset - (value(patched, "qm_slots0") - 0x10000)) / segs::SLOT_BYTES;
    uint32_t table = value(patched, "qm_far_table");
    uint32_t off = patched.get(table + 4 * index, 2), para = patched.get(table + 4 * index + 2, 2);
    for (uint32_t k = 0; patched.symbol("code" + std::to_string(k) + "_para"); ++k)
        if (value(patched, "code" + std::to_string(k) + "_para") == para) return ((k + 1) << 16) + off;
    return 0;
}

bool is_slot(segs::Elf& patched, uint32_t offset) {
    uint32_t base = value(patched, "qm_slots0") - 0x10000;
    return offset >= base && offset < base + segs::SLOT_BYTES * value(patched, "QM_SLOTS") &&
           (offset - base) % segs::SLOT_BYTES == 0;
}

class PostLinkStep : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(LINKED)) GTEST_SKIP() << "the real DOS build is off (QM_REALDOS)";
        ASSERT_EQ(linked.load(LINKED), "");
    }
    segs::Elf linked;
};

// Every call or jump that crosses segments and every function address of the
// final link now reaches its function through a slot of the segment it is
// used in; nothing else changed; the result is the file the build made.
TEST_F(PostLinkStep, RewritesEveryCrossingAndFunctionAddress) {
    std::vector<segs::Reference> refs;
    ASSERT_EQ(segs::code_references(linked, 0x10000, code_end(linked), refs), "");
    std::set<uint32_t> starts = segs::function_starts(linked, 0x10000, code_end(linked));
    EXPECT_NE(segs::verify(linked), "") << "the link alone has references across segments";

    segs::Elf patched = linked;
    segs::PatchReport report;
    ASSERT_EQ(segs::patch(patched, report), "");
    ASSERT_EQ(segs::verify(patched), "");
    segs::Elf built;
    ASSERT_EQ(built.load(PATCHED), "");
    EXPECT_TRUE(patched.bytes == built.bytes) << "the build's QM_DIALO.elf is not what the step makes";

    int crossings = 0, addresses = 0;
    for (const auto& r : refs) {
        uint32_t seg = r.place >> 16;
        if (r.relative && (r.target >> 16) != seg) {
            uint32_t field = patched.get(r.place, r.width);
            uint32_t lands = ((r.place & 0xFFFF) + r.width + field) & 0xFFFF;
            ASSERT_TRUE(is_slot(patched, lands)) << std::hex << r.place;
            EXPECT_EQ(slot_target(patched, lands), r.target) << std::hex << r.place;
            ++crossings;
        } else if (!r.relative && starts.count(r.target)) {
            uint32_t offset = patched.get(r.place, r.width);
            ASSERT_TRUE(is_slot(patched, offset)) << std::hex << r.place;
            EXPECT_EQ(slot_target(patched, offset), r.target) << std::hex << r.place;
            ++addresses;
        } else if (r.relative) {
            EXPECT_EQ(patched.get(r.place, r.width), linked.get(r.place, r.width)) << "a jump inside its segment";
        }
    }
    EXPECT_EQ(crossings, int(report.calls));
    EXPECT_EQ(addresses, int(report.addresses));
    EXPECT_GT(crossings, 0);
    EXPECT_GT(addresses, 0);
    std::cout << "QM_DIALO: " << report.segments << " code segments (";
    for (uint32_t k = 0; k < report.segments; ++k) std::cout << (k ? ", " : "") << report.segment_bytes[k];
    std::cout << " bytes), " << crossings << " calls and jumps across segments and " << addresses
              << " function addresses through " << report.slots << " slots\n";
}

// What the step cannot join it refuses, saying why.
TEST_F(PostLinkStep, RefusesWhatItCannotJoin) {
    std::vector<segs::Reference> refs;
    ASSERT_EQ(segs::code_references(linked, 0x10000, code_end(linked), refs), "");
    std::set<uint32_t> starts = segs::function_starts(linked, 0x10000, code_end(linked));
    auto first = [&](auto pred) {
        for (const auto& r : refs)
            if (pred(r)) return r;
        return segs::Reference{};
    };
    segs::Reference crossing = first([&](const segs::Reference& r) {
        return r.relative && r.width == 4 && (r.place >> 16) != (r.target >> 16);
    });
    segs::Reference offset = first([&](const segs::Reference& r) {
        return !r.relative && r.width == 4 && r.place >= 0x10000 && !starts.count(r.target);
    });
    ASSERT_NE(crossing.place, 0u);
    ASSERT_NE(offset.place, 0u);
    struct Case {
        const char* name;
        std::function<void(segs::Elf&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"a relocation kind it does not know",
         [&](segs::Elf& e) {
             for (auto& r : e.relocations)
                 if (r.place == crossing.place) r.type = R_386_GOTOFF;
         },
         "the post-link step does not know it"},
        {"a jump into the middle of a function in another segment",
         [&](segs::Elf& e) { e.put(crossing.place, 4, e.get(crossing.place, 4) + 1); }, "into the middle of a function"},
        {"a code label used from another segment",
         [&](segs::Elf& e) { e.put(offset.place, 4, offset.target ^ 0x30000); }, "which is not a function start"},
        {"fewer slots than needed",
         [&](segs::Elf& e) {
             for (auto& y : e.symbols)
                 if (y.name == "QM_SLOTS") y.value = 3;
         },
         "slots needed, 3 reserved"},
    };
    for (const Case& c : cases) {
        segs::Elf e = linked;
        c.change(e);
        segs::PatchReport report;
        std::string error = segs::patch(e, report);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// The fill: objects in link order, a segment as full as it goes beside its
// slots and gate, a new one when the next object does not fit; an object
// larger than a segment and a program of more than eight segments are refused.
TEST(CodeSplit, FillsSegmentsInLinkOrder) {
    auto objects = [](std::initializer_list<uint32_t> sizes) {
        std::vector<segs::ObjectCode> out;
        uint32_t at = 0x10000;
        int n = 0;
        for (uint32_t s : sizes) {
            out.push_back(segs::ObjectCode{"o" + std::to_string(n++), at, at + s});
            at += s;
        }
        return out;
    };
    segs::Split s;
    auto three = objects({30000, 30000, 30000});
    ASSERT_EQ(segs::split(three, {}, {}, 100, s), "");
    EXPECT_EQ(s.segments, (std::vector<std::vector<std::string>>{{"o0", "o1"}, {"o2"}}));
    EXPECT_EQ(s.slots, 0u);

    // A call from o2 into o0's first function, in another segment: one slot.
    std::vector<segs::Reference> call{{three[2].begin + 1, three[0].begin, 4, true}};
    ASSERT_EQ(segs::split(three, call, {three[0].begin}, 100, s), "");
    EXPECT_EQ(s.slots, 1u);

    EXPECT_NE(segs::split(objects({1000, 70000}), {}, {}, 100, s).find("o1: its code (70000 bytes) is larger than"),
              std::string::npos);
    std::vector<segs::ObjectCode> nine = objects({40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000});
    EXPECT_NE(segs::split(nine, {}, {}, 100, s).find("more than 8 segments"), std::string::npos);
    ASSERT_EQ(segs::split(objects({600, 600, 600}), {}, {}, 100, s, 1300), "");
    EXPECT_EQ(s.segments.size(), 2u) << "--limit";
}

}  // namespace
