// The NE files of the real Windows build, read back: each module's name,
// description (in the Windows character set), kind, exports and sizes as its
// image declares them, two segments with one shared data segment for a
// library, and imports by ordinal from KERNEL and USER only (the system's own
// programs also from GDI and the keyboard driver).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "app/lib/catalog.h"
#include "app/lib/ne_file.h"
#include "win16/module.h"

namespace {

#ifdef QM_REALWIN_DRIVE
constexpr const char* DRIVE = QM_REALWIN_DRIVE;
#else
constexpr const char* DRIVE = nullptr;
#endif

struct Built {
    const char* file;
    const char* module;
    std::vector<std::string> imports;  // the modules it imports from
};

const std::vector<std::string> KERNEL_USER{"KERNEL", "USER"};
// The deliverables import from KERNEL and USER only; the system's own
// programs draw text (GDI) and QM_WIN maps keys (the keyboard driver).
const Built BUILT[] = {{"QM_DLL.DLL", "QM_DLL", KERNEL_USER},
                       {"MSGH_DLL.DLL", "MSGH_DLL", KERNEL_USER},
                       {"QMW_SET.EXE", "QMW_SET", KERNEL_USER},
                       {"QMW_MAK.EXE", "QMW_MAK", KERNEL_USER},
                       {"QMW_BYE.EXE", "QMW_BYE", KERNEL_USER},
                       {"SHUT_QMW.EXE", "SHUT_QMW", KERNEL_USER},
                       {"QM_WIN.EXE", "QM_WIN", {"KERNEL", "USER", "GDI", "KEYBOARD"}},
                       {"TEXTWIN.EXE", "TEXTWIN", {"KERNEL", "USER", "GDI"}},
                       {"BP_WIN.EXE", "BP_WIN", {"KERNEL", "USER", "GDI"}}};

TEST(BuiltFiles, EachModuleAsItsImageDeclaresIt) {
    if (!DRIVE) GTEST_SKIP() << "the real Windows build is off (QM_REALWIN)";
    app::register_deliverables();
    for (const Built& b : BUILT) {
        SCOPED_TRACE(b.file);
        std::ifstream in(std::string(DRIVE) + "/QM/" + b.file, std::ios::binary);
        ASSERT_TRUE(in) << "not built";
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        app::NeModule m;
        std::string error;
        ASSERT_EQ(app::read_ne(bytes, m, error), 0) << error;
        const win16::ModuleImage* image = win16::find_module_image(b.module);
        ASSERT_NE(image, nullptr);
        std::string description;
        ASSERT_TRUE(app::to_windows_charset(image->description, description));
        EXPECT_EQ(m.name, image->name);
        EXPECT_EQ(m.description, description);
        bool library = image->kind == win16::ModuleKind::library;
        EXPECT_EQ(m.library, library);

        ASSERT_EQ(m.segments.size(), 2u);
        const app::NeSegment& code = m.segments[0];
        const app::NeSegment& data = m.segments[1];
        EXPECT_FALSE(code.flags & app::NE_SEG_DATA);
        EXPECT_TRUE(data.flags & app::NE_SEG_DATA);
        EXPECT_EQ(m.auto_data, 2);
        EXPECT_GE(data.min_alloc, image->data_size);
        if (library) {
            EXPECT_TRUE(m.flags & app::NE_SINGLE_DATA);  // one data segment, shared by every task
            EXPECT_TRUE(data.flags & app::NE_SEG_SHARED);
        } else {
            EXPECT_TRUE(m.flags & app::NE_MULTIPLE_DATA);
            EXPECT_EQ(m.stack, image->stack_size);
            EXPECT_LE(data.min_alloc + m.heap + m.stack, 0x10000u);
        }
        EXPECT_EQ(m.cs, 1);
        EXPECT_LT(m.ip, code.data.size());

        ASSERT_EQ(m.entries.size(), image->exports.count);
        for (const win16::Export& e : image->exports) {
            const app::NeEntry* found = nullptr;
            for (const app::NeEntry& n : m.entries)
                if (n.ordinal == e.ordinal) found = &n;
            ASSERT_NE(found, nullptr) << e.name;
            EXPECT_EQ(found->name, e.name);
            EXPECT_EQ(found->segment, 1);
            EXPECT_LT(found->offset, code.data.size());
        }

        EXPECT_EQ(m.module_references, b.imports);
        std::set<uint16_t> imported;
        for (const app::NeSegment& s : m.segments)
            for (const app::NeRelocation& r : s.relocations) {
                if (r.kind == app::NE_REL_ORDINAL) {
                    EXPECT_TRUE(r.target1 >= 1 && r.target1 <= m.module_references.size());
                    EXPECT_EQ(r.address_type, app::NE_ADDR_FARPTR);
                    imported.insert(uint16_t(r.target1 << 12 | r.target2));
                } else {
                    EXPECT_EQ(r.kind, app::NE_REL_INTERNAL);
                    EXPECT_EQ(r.target1, 2);  // DGROUP's selector
                }
                EXPECT_LT(r.offset + 2u, s.data.size());
            }
        EXPECT_FALSE(imported.empty());
    }
}

}  // namespace
