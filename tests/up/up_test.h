// Helpers for the data-layer tests: running code as a DOS program on the
// virtual PC, building settings files byte by byte, and looking at the drive.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <cstring>
#include <string>
#include <vector>

#include "sim/harness.h"

namespace uptest {

// Runs `body` as the DOS program UPTEST and returns what it returned.
template <class F>
auto in_dos(sim::Pc& pc, F body) -> decltype(body()) {
    decltype(body()) result{};
    pc.add_program("UPTEST", [&] {
        result = body();
        return 0;
    });
    EXPECT_EQ(pc.run("UPTEST"), 0) << "the test program did not end";
    return result;
}

inline std::string words(std::initializer_list<uint16_t> ws) {
    std::string s;
    for (uint16_t w : ws) s += char(w & 0xFF), s += char(w >> 8);
    return s;
}
inline std::string words(const std::vector<uint16_t>& ws) {
    std::string s;
    for (uint16_t w : ws) s += char(w & 0xFF), s += char(w >> 8);
    return s;
}

struct Key {
    uint8_t scan;
    uint16_t stat;
};
struct Record {
    uint16_t scan;
    uint16_t stat;
    std::vector<uint16_t> keys;
};

inline std::string filter_section(uint16_t mode, const std::vector<Key>& keys = {}) {
    if (mode == 0) return words({0});
    std::string s = words({mode, uint16_t(keys.size())});
    for (const Key& k : keys) s += char(k.scan);
    for (const Key& k : keys) s += words({k.stat});
    return s;
}
inline std::string hotkey_section(uint16_t flag, uint16_t scan = 0, uint16_t stat = 0) {
    return flag ? words({flag, scan, stat}) : words({0});
}
inline std::string mouse_section(uint16_t flag, uint16_t value = 0) { return flag ? words({flag, value}) : words({0}); }
inline std::string list_section(uint16_t mode, uint16_t rest = 0, const std::vector<uint16_t>& keys = {}) {
    return mode ? words({mode, rest, uint16_t(keys.size())}) + words(keys) : words({0});
}
inline std::string records(const std::vector<Record>& recs, bool end = true) {
    std::string s;
    for (const Record& r : recs) s += words({r.scan, r.stat, uint16_t(r.keys.size())}) + words(r.keys);
    return end ? s + words({0, 0, 0}) : s;
}
inline std::string nbeleg_section(uint16_t mode, const std::vector<Record>& recs = {}) {
    return mode ? words({mode}) + records(recs) : words({0});
}
inline std::string menu_block(uint16_t flag, const std::string& path = "") {
    std::string p = path;
    p.resize(80, '\0');
    return words({flag, 80}) + p;
}
inline const std::string END_MARK = "@QM$";

// A settings file, section by section; every section absent by default.
struct Eida {
    std::string filter = filter_section(0);
    std::string hotkey = hotkey_section(0);
    std::string mouse = mouse_section(0);
    std::string tna = list_section(0);
    std::string tni = list_section(0);
    std::string nbeleg = nbeleg_section(0);
    std::string menu_a = menu_block(0);
    std::string menu_b = menu_block(0);
    std::string end = END_MARK;

    std::string bytes() const { return filter + hotkey + mouse + tna + tni + nbeleg + menu_a + menu_b + end; }
};

// A few keys and words that tests use as recognisable data.
inline std::vector<Key> keys_from(uint8_t first, int n, uint16_t stat = 0x0800) {
    std::vector<Key> k;
    for (int i = 0; i < n; ++i) k.push_back(Key{uint8_t(first + i), uint16_t(stat + i)});
    return k;
}
inline std::vector<uint16_t> words_from(uint16_t first, int n) {
    std::vector<uint16_t> w;
    for (int i = 0; i < n; ++i) w.push_back(uint16_t(first + i));
    return w;
}

// The names in the root of C:, upper case, sorted; the test program's own
// file left out.
inline std::vector<std::string> root_files(sim::Pc& pc) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(pc.drive())) {
        std::string n = e.path().filename().string();
        std::transform(n.begin(), n.end(), n.begin(), ::toupper);
        if (n != "UPTEST.EXE") names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Deterministic pseudo-random bytes.
inline std::string noise(uint32_t seed, size_t n) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    return s;
}

}  // namespace uptest
