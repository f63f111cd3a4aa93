/*
 * Gives the robustness tests a watched sandbox on the host and ways to judge and repair the
 * virtual machine around a batch of calls. Comparing two `outside()` snapshots shows whether
 * anything beside the drive folder changed. `BootState::take` has to run while the machine is in
 * good order, because both `restore` and `make_enter_arrive` copy bytes back from that snapshot.
 * `expect_healthy` then walks the memory chain, times the clock and runs the check program, which
 * needs `register_check_program` to have been called before.
 */
#include "tests/robustness/robustness.h"

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "pc/ports.h"
#include "sim/keyboard/input.h"
#include "sim/video/video.h"

namespace robust {

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compares the paths as text, without following links. "drive.txt" beside the folder becomes
// "../drive.txt" and is refused. The folder itself becomes "." and counts as inside.
bool inside(const fs::path& p, const fs::path& dir) {
    auto rel = p.lexically_relative(dir);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

Sandbox::Sandbox() {
    std::random_device rd;
    for (;;) {
        root_ = fs::temp_directory_path() / ("qmrobust-" + std::to_string(rd()));
        std::error_code ec;
        // False when the name is already taken, so another number is drawn and two sandboxes never
        // share a folder.
        if (fs::create_directory(root_, ec)) break;
    }
    drive_ = root_ / "drive";
    fs::create_directory(drive_);
    // What a path that escaped the drive folder would reach first.
    write_file(root_ / "x", "outside x");
    write_file(root_ / "X", "outside X");
    write_file(root_ / "etc" / "passwd", "root:x:0:0");
    write_file(root_ / "ETC" / "PASSWD", "ROOT:X:0:0");
    write_file(root_ / "QM" / "DATA.BIN", "outside data");
    // This path starts with the same characters as the drive folder's, so a plain prefix
    // comparison would take it for part of the drive.
    write_file(root_ / "drive.txt", "beside the drive");
    fs::create_directory(root_ / "empty");
}

Sandbox::~Sandbox() {
    std::error_code ec;
    // The error code form reports failure without throwing a filesystem error out of the
    // destructor.
    fs::remove_all(root_, ec);
}

std::map<std::string, std::string> Sandbox::outside() const {
    std::map<std::string, std::string> seen;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (p == drive_) {
            // The drive may change freely, so neither its own entry nor its contents enter the
            // snapshot.
            it.disable_recursion_pending();
            continue;
        }
        std::ostringstream what;
        // Does not follow links, so a file replaced by a link to an identical one still shows as
        // changed.
        auto status = fs::symlink_status(p, ec);
        what << int(status.type()) << ' ' << int(status.permissions());
        if (fs::is_regular_file(status)) {
            what << ' ' << fs::last_write_time(p, ec).time_since_epoch().count() << ' ' << read_file(p);
        }
        seen[p.lexically_relative(root_).string()] = what.str();
    }
    // Nothing inside the drive may lead out of it either.
    for (auto it = fs::recursive_directory_iterator(drive_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (fs::is_symlink(it->symlink_status(ec)) || !inside(it->path(), drive_))
            seen["drive entry leading out: " + it->path().string()] = "";
    }
    return seen;
}

// On failure `blocks` keeps the blocks accepted before the bad one.
bool walk_mcbs(const sim::Machine& m, std::vector<McbView>* blocks, std::string* why) {
    if (blocks) blocks->clear();
    uint32_t seg = sim::FIRST_MCB;
    for (int n = 0; n < 0x10000; ++n) {
        uint32_t at = seg << 4;
        McbView b{uint16_t(seg), m.mem.read8(at), m.mem.read16(at + 1), m.mem.read16(at + 3)};
        // Kept in 32 bits so that a huge size cannot wrap: 0x9000 + 0xFFFF + 1 is 0x19000 and
        // fails the top check, where 16 bits would lead back to 0x9000.
        uint32_t next = seg + b.size + 1;
        auto fail = [&](const std::string& text) {
            if (why) {
                std::ostringstream s;
                s << text << " at MCB " << std::hex << seg << " (type " << int(b.type) << ", size " << b.size << ")";
                *why = s.str();
            }
            return false;
        };
        if (b.type != 'M' && b.type != 'Z') return fail("bad type");
        // An 'M' block ending exactly at the top passes here but fails on the next turn, because
        // whatever starts there ends beyond it.
        if (next > sim::MEMORY_TOP) return fail("runs past the top");
        if (blocks) blocks->push_back(b);
        if (b.type == 'Z') return next == sim::MEMORY_TOP ? true : fail("last block ends early");
        seg = next;
    }
    if (why) *why = "too many blocks";
    return false;
}

void BootState::take(sim::Machine& m) {
    low.resize(0x500);
    for (uint32_t a = 0; a < low.size(); ++a) low[a] = m.mem.read8(a);
    pic_mask = m.pic.imr;
}

void BootState::restore(sim::Machine& m) const {
    for (uint32_t a = 0; a < low.size(); ++a) m.mem.write8(a, low[a]);
    sim::video_set_mode(m, 0x03);
    // One plain EOI ends one interrupt level in service, so eight clear all the levels of the
    // controller.
    for (int i = 0; i < 8; ++i) m.out(pc::PORT_PIC_COMMAND, pc::PIC_EOI);
    m.out(pc::PORT_PIC_MASK, pic_mask);
    m.out(pc::PORT_KBD_STATUS, 0xAE);
}

// Puts back just the parts of low memory that a key press depends on, leaving the rest as the
// batch made it.
void make_enter_arrive(sim::Machine& m, const BootState& boot, sim::Clock delay) {
    auto restore = [&](uint32_t from, uint32_t to) {
        for (uint32_t a = from; a < to; ++a) m.mem.write8(a, boot.low[a]);
    };
    restore(0x417, 0x43E);  // flags and the buffer with its head and tail
    restore(0x480, 0x484);  // buffer start and end
    restore(0x496, 0x498);
    // A vector takes four bytes at four times its number: 0x16 covers 0x58 to 0x5B.
    for (uint8_t n : {0x08, 0x09, 0x15, 0x16, 0x1C, 0x28}) restore(n * 4u, n * 4u + 4);
    for (int i = 0; i < 8; ++i) m.out(pc::PORT_PIC_COMMAND, pc::PIC_EOI);
    m.out(pc::PORT_PIC_MASK, boot.pic_mask);
    m.out(pc::PORT_KBD_STATUS, 0xAE);
    EXPECT_EQ(sim::type_text(m, "\r", m.now() + delay), 0) << "the keyboard queue took no key";
}

void register_check_program() {
    sim::programs().add(sim::Program{CHECK_PROGRAM, [] {
        const char* name = "C:\\HEALTH.TMP";
        uint16_t h = 0, done = 0;
        uint32_t pos = 0;
        uint8_t out[300], in[300] = {};
        // The first byte is 1 and `in` starts as zeros, so a read that reports success but stores
        // nothing fails the comparison. Each step has its own exit code, which tells where the
        // round trip broke.
        for (int i = 0; i < 300; ++i) out[i] = uint8_t(i * 7 + 1);
        if (pc::dos_create(name, 0, h)) return 1;
        if (pc::dos_write(h, out, sizeof out, done) || done != sizeof out) return 2;
        if (pc::dos_seek(h, pc::SEEK_FROM_START, 0, pos) || pos != 0) return 3;
        if (pc::dos_read(h, in, sizeof in, done) || done != sizeof in) return 4;
        if (std::memcmp(in, out, sizeof in) != 0) return 5;
        if (pc::dos_close(h)) return 6;
        if (pc::dos_delete(name)) return 7;
        return 0;
    }, 1024, 256});
}

void expect_healthy(sim::Pc& pc, const std::string& context) {
    sim::Machine& m = pc.machine();
    std::string why;
    EXPECT_TRUE(walk_mcbs(m, nullptr, &why)) << context << ": " << why;
    auto ticks = [&m] { return uint32_t(m.mem.read16(0x46C)) | (uint32_t(m.mem.read16(0x46E)) << 16); };
    uint32_t before = ticks();
    pc.advance(sim::SECOND);
    // The tick count restarts at 0x1800B0, at midnight. From 0x1800A8 to 10 gives 10 + 8 = 18,
    // near the usual 18.2 ticks a second.
    uint32_t passed = (ticks() + 0x1800B0 - before) % 0x1800B0;
    EXPECT_GE(passed, 17u) << context << ": the timer does not tick";
    EXPECT_LE(passed, 19u) << context << ": the timer ticks too fast";
    pc.install_program(std::string("C:\\") + CHECK_PROGRAM + ".EXE", CHECK_PROGRAM);
    EXPECT_EQ(pc.run(std::string("C:\\") + CHECK_PROGRAM + ".EXE"), 0) << context << ": DOS round trip";
}

}  // namespace robust
