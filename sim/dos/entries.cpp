// Directory entries of drive C: as DOS sees them on the host folder: their
// attributes, their time stamps, the names of devices, and the path
// arguments of the INT 21h calls.
//
// Attributes live in a file ".qmattr" in each host directory, one line
// "NAME.EXT hh" per entry whose attributes differ from the default (archive
// for a file, none for a directory). The name can never be a DOS name, so DOS
// never sees the file; the host permissions are left alone.
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <map>
#include <system_error>

#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/dos/files.h"
#include "sim/machine.h"

namespace sim {

const char* const ATTRIBUTE_FILE = ".qmattr";

namespace {

namespace fs = std::filesystem;
using AttributeMap = std::map<std::string, uint8_t>;

constexpr uint8_t STORED_BITS = pc::ATTR_READONLY | pc::ATTR_HIDDEN | pc::ATTR_SYSTEM | pc::ATTR_ARCHIVE;
constexpr size_t MAX_ARGUMENT = 127;   // an ASCIIZ argument fits 128 bytes
constexpr size_t MAX_FULL_PATH = 79;   // "C:\" and the rest, without the NUL

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string key_of(const fs::path& host) { return upper(host.filename().string()); }

AttributeMap read_attribute_file(const fs::path& dir) {
    AttributeMap map;
    std::ifstream in(dir / ATTRIBUTE_FILE);
    std::string name;
    unsigned value = 0;
    while (in >> name >> std::hex >> value) map[name] = uint8_t(value & STORED_BITS);
    return map;
}

void write_attribute_file(const fs::path& dir, const AttributeMap& map) {
    std::error_code ec;
    if (map.empty()) {
        fs::remove(dir / ATTRIBUTE_FILE, ec);
        return;
    }
    std::ofstream out(dir / ATTRIBUTE_FILE, std::ios::trunc);
    for (const auto& [name, value] : map) out << name << ' ' << std::hex << unsigned(value) << '\n';
}

uint8_t default_attributes(bool directory) { return directory ? 0 : pc::ATTR_ARCHIVE; }

uint16_t dos_date_of(const std::tm& t) {
    int year = t.tm_year + 1900;
    if (year < 1980) return uint16_t((0 << 9) | (1 << 5) | 1);
    if (year > 2107) year = 2107;
    return uint16_t(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

uint16_t dos_time_of(const std::tm& t) {
    if (t.tm_year + 1900 < 1980) return 0;
    return uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

}  // namespace

uint8_t entry_attributes(const fs::path& host) {
    std::error_code ec;
    bool directory = fs::is_directory(host, ec);
    AttributeMap map = read_attribute_file(host.parent_path());
    auto it = map.find(key_of(host));
    uint8_t stored = it == map.end() ? default_attributes(directory) : it->second;
    return uint8_t(stored | (directory ? pc::ATTR_DIRECTORY : 0));
}

void set_entry_attributes(const fs::path& host, uint8_t attributes) {
    std::error_code ec;
    if (!fs::exists(host, ec)) return;
    AttributeMap map = read_attribute_file(host.parent_path());
    uint8_t value = attributes & STORED_BITS;
    if (value == default_attributes(fs::is_directory(host, ec))) map.erase(key_of(host));
    else map[key_of(host)] = value;
    write_attribute_file(host.parent_path(), map);
}

void forget_entry_attributes(const fs::path& host) {
    AttributeMap map = read_attribute_file(host.parent_path());
    if (map.erase(key_of(host))) write_attribute_file(host.parent_path(), map);
}

void entry_time(const fs::path& host, uint16_t& time, uint16_t& date) {
    struct stat st{};
    std::tm t{};
    time_t when = ::stat(host.c_str(), &st) == 0 ? st.st_mtime : 0;
    localtime_r(&when, &t);
    time = dos_time_of(t);
    date = dos_date_of(t);
}

// DOS times are local times, as on the host, so that a file written in the
// virtual PC shows the same date and time on both sides.
void set_descriptor_time(int fd, uint16_t time, uint16_t date) {
    std::tm t{};
    t.tm_year = ((date >> 9) & 0x7F) + 80;
    t.tm_mon = ((date >> 5) & 0x0F) - 1;
    t.tm_mday = date & 0x1F;
    t.tm_hour = (time >> 11) & 0x1F;
    t.tm_min = (time >> 5) & 0x3F;
    t.tm_sec = (time & 0x1F) * 2;
    t.tm_isdst = -1;
    time_t when = mktime(&t);
    struct timespec times[2] = {{when, 0}, {when, 0}};
    ::futimens(fd, times);
}

void dos_clock(Machine& m, uint16_t& time, uint16_t& date) {
    pc::Regs r{};
    if (auto get_date = m.dos->functions[0x2A]) get_date(m, r);
    date = uint16_t(((r.cx - 1980) << 9) | (r.dh() << 5) | r.dl());
    r = pc::Regs{};
    if (auto get_time = m.dos->functions[0x2C]) get_time(m, r);
    time = uint16_t((r.ch() << 11) | (r.cl() << 5) | (r.dh() / 2));
}

int resolve_argument(Machine& m, uint16_t seg, uint16_t off, bool wildcards_ok, ResolvedPath& out) {
    std::string path;
    uint32_t at = (uint32_t(seg) << 4) + off;
    for (size_t i = 0;; ++i) {
        uint8_t c = m.mem.read8(at + uint32_t(i));
        if (c == 0) break;
        if (i == MAX_ARGUMENT) return pc::DOSERR_PATH_NOT_FOUND;
        path += char(c);
    }
    out = resolve_path(m, path, wildcards_ok);
    if (out.error) return out.error;
    if (out.dos.size() > MAX_FULL_PATH) return pc::DOSERR_PATH_NOT_FOUND;
    return 0;
}

std::string last_component(const std::string& dos_path) {
    auto slash = dos_path.find_last_of('\\');
    return slash == std::string::npos ? dos_path : dos_path.substr(slash + 1);
}

// DOS's character devices, whatever the extension: the serial ports COM1-4
// answer like AUX and the printer ports LPT1-3 like PRN (nothing attached);
// the clock device CLOCK$.
Device device_named(const std::string& dos_path) {
    std::string name = last_component(dos_path);
    std::string base = name.substr(0, name.find('.'));
    auto numbered = [&base](const char* stem, char last) {
        return base.size() == 4 && base.compare(0, 3, stem) == 0 && base[3] >= '1' && base[3] <= last;
    };
    if (base == "CON") return Device::Con;
    if (base == "AUX" || numbered("COM", '4')) return Device::Aux;
    if (base == "PRN" || numbered("LPT", '3')) return Device::Prn;
    if (base == "NUL") return Device::Nul;
    if (base == "CLOCK$") return Device::Clock;
    return Device::None;
}

std::array<char, 11> entry_form(const std::string& name) {
    std::array<char, 11> out;
    out.fill(' ');
    auto dot = name.find('.');
    if (name == "." || name == "..") dot = std::string::npos;
    auto fill = [&](const std::string& part, size_t start, size_t width) {
        for (size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                for (size_t j = i; j < width; ++j) out[start + j] = '?';
                return;
            }
            out[start + i] = part[i];
        }
    };
    fill(name.substr(0, dot), 0, 8);
    if (dot != std::string::npos) fill(name.substr(dot + 1), 8, 3);
    return out;
}

}  // namespace sim
