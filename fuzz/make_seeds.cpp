// Writes a few valid files for each fuzz target to start from:
// make_seeds DIR makes DIR/<target>/<seed>.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "up/codstr.h"
#include "up/userdat.h"

namespace fs = std::filesystem;

namespace {

// Low byte first, whatever the host's own byte order: 0x0802 becomes 02 08.
std::string words(std::initializer_list<uint16_t> ws) {
    std::string s;
    for (uint16_t w : ws) s += char(w & 0xFF), s += char(w >> 8);
    return s;
}

// Always 84 bytes: the flag, the length 80 and the path padded with NULs to 80. A longer path
// would be cut by resize.
std::string menu(uint16_t flag, const std::string& path) {
    std::string p = path;
    p.resize(80, '\0');
    return words({flag, 80}) + p;
}

// 12 + 84 + 84 + 4 = 184 bytes; the split byte of the aktueins seed below depends on this size.
std::string empty_settings() { return std::string(12, '\0') + menu(0, "") + menu(1, "C:\\QM\\U.BPD") + "@QM$"; }

std::string full_settings() {
    return words({1, 2}) + "\x1E\x3B" + words({0x0802, 0x4010}) + words({1, 0x26, 0x7820}) + words({1, 1}) +
           words({1, 0, 2, 0x1E61, 0x1C0D}) + words({2, 1, 1, 0x3B00}) +
           words({1, 0x3B, 0, 2, 0x1E61, 0x3062, 0, 0, 0}) + menu(1, "C:\\A.MNU") + menu(1, "C:\\U.BPD") + "@QM$";
}

// The lengths are taken before codstr gets the two fields, and memcpy brings no terminator, so the
// rest of each field stays zero from the initialiser. The record is the raw bytes of UserDat, in
// the layout this compiler gives it.
std::string user(const char* name, const char* password, const char* settings) {
    up::UserDat u{};
    u.iUserLan = int16_t(strlen(name));
    u.iPassLan = int16_t(strlen(password));
    memcpy(u.UserNam, name, size_t(u.iUserLan));
    memcpy(u.Password, password, size_t(u.iPassLan));
    strcpy(u.EiDaNam, settings);
    up::codstr(u.UserNam, u.Password, u.iUserLan, u.iPassLan);
    return std::string(reinterpret_cast<const char*>(&u), sizeof u);
}

// Eight records of 90 bytes, the length in byte 0 and the text from byte 2. The 720 bytes hold
// records 0, 1 and 5 of those the gettext target asks for, but not 100 and up.
std::string texts() {
    std::string f;
    for (int n = 0; n < 8; ++n) {
        std::string r(90, '\0');
        std::string t = "text " + std::to_string(n);
        r[0] = char(t.size());
        r.replace(2, t.size(), t);
        f += r;
    }
    return f;
}

void put(const fs::path& dir, const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir / target);
    std::ofstream(dir / target / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    fs::path dir = argv[1];
    for (const char* target : {"einstell", "getroutines", "getdatinfo", "roundtrip"}) {
        // The einstell target takes its first byte as table room, so 0x40 gives 64 * 8 = 512
        // entries; the file proper starts behind it.
        put(dir, target, "empty", std::string(target) == "einstell" ? "\x40" + empty_settings() : empty_settings());
        put(dir, target, "full", std::string(target) == "einstell" ? "\x40" + full_settings() : full_settings());
    }
    // The aktueins target splits at 1 + 23 * 8 = 185, so the active file gets exactly the 184
    // bytes of the empty settings.
    put(dir, "aktueins", "empty-full", std::string(1, char(23)) + empty_settings() + full_settings());
    put(dir, "aktueins", "full-full", std::string(1, char(33)) + full_settings() + full_settings());
    put(dir, "users", "three", std::string("\x01") + user("anna", "pwd", "C:\\A.EDA") + user("bert", "", "") + user("carl", "x", "C.EDA"));
    // 656 bytes is the shortest file for which the codetab target expects 0.
    put(dir, "codetab", "zeros", std::string(656, '\0'));
    put(dir, "gettext", "eight", texts());
    return 0;
}
