#include "app/lib/qmfile_dump.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/lib/qmfile_keys.h"
#include "up/codstr.h"
#include "up/eidaform.h"
#include "up/getcodet.h"
#include "up/gettext.h"
#include "up/userdat.h"

namespace qmfile {

namespace {

// Reads a file front to back; running past its end is an error.
class Cursor {
public:
    explicit Cursor(const std::string& bytes) : b_(bytes) {}
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    size_t pos() const { return pos_; }
    size_t left() const { return b_.size() - pos_; }

    bool need(size_t n, const char* what) {
        if (failed()) return false;
        if (left() < n) {
            error_ = std::string("the file ends inside ") + what + " (at byte " + std::to_string(pos_) + ")";
            return false;
        }
        return true;
    }
    uint16_t word(const char* what) {
        if (!need(2, what)) return 0;
        uint16_t w = uint16_t(uint8_t(b_[pos_]) | (uint8_t(b_[pos_ + 1]) << 8));
        pos_ += 2;
        return w;
    }
    int16_t count(const char* what, int limit) {
        int16_t n = int16_t(word(what));
        if (!failed() && (n < 0 || n > limit))
            error_ = std::string(what) + ": count " + std::to_string(n) + " is outside 0 to " + std::to_string(limit);
        return failed() ? 0 : n;
    }
    std::string bytes(size_t n, const char* what) {
        if (!need(n, what)) return {};
        std::string s = b_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    void fail(const std::string& why) {
        if (!failed()) error_ = why;
    }

private:
    const std::string& b_;
    size_t pos_ = 0;
    std::string error_;
};

// Any mode but 1 adds; the number is kept so that `qmfile build` gives it back.
std::string mode_text(uint16_t mode) {
    switch (mode) {
        case up::NICHT: return "absent";
        case up::NEU: return "replace (mode 1)";
        default: return "add (mode " + std::to_string(mode) + ")";
    }
}

// Counts beyond anything the system writes are refused, so that a damaged
// count cannot make the dump run through the rest of the file as data.
constexpr int COUNT_LIMIT = 0x7FFF;

void key_words(Cursor& c, int n, const char* what, std::ostream& out) {
    for (int i = 0; i < n && !c.failed(); ++i) {
        uint16_t w = c.word(what);
        if (c.failed()) return;
        out << (i % 4 == 0 ? "    " : "  ") << key_word_text(w) << (i % 4 == 3 || i == n - 1 ? "\n" : "");
    }
}

void filter(Cursor& c, std::ostream& out) {
    uint16_t mode = c.word("the filter section");
    out << "filter list: " << mode_text(mode);
    if (mode == 0 || c.failed()) return void(out << "\n");
    int n = c.count("the filter count", COUNT_LIMIT);
    std::string scans = c.bytes(size_t(n), "the filter scan codes");
    std::vector<uint16_t> stats;
    for (int i = 0; i < n && !c.failed(); ++i) stats.push_back(c.word("the filter shift words"));
    out << ", " << n << " entries\n";
    for (size_t i = 0; i < stats.size() && !c.failed(); ++i)
        out << "    " << scan_text(uint8_t(scans[i]), stats[i]) << "  " << shift_word_text(stats[i]) << "\n";
}

// Notes for values the system never writes, so that build gives them back.
std::string flag_note(uint16_t flag) { return flag == 1 ? "" : " (flag " + std::to_string(flag) + ")"; }
std::string scan_word_note(uint16_t scan) { return scan >> 8 ? " (scan word " + hex(scan, 4) + "h)" : ""; }

void hotkey(Cursor& c, std::ostream& out) {
    uint16_t flag = c.word("the lock hot key section");
    if (c.failed()) return;
    if (flag == 0) return void(out << "lock hot key: absent\n");
    uint16_t scan = c.word("the lock hot key"), stat = c.word("the lock hot key");
    if (c.failed()) return;
    if (scan == 0xFFFF) {
        out << "lock hot key: present, none set";
        if (stat) out << " (shift word " << hex(stat, 4) << "h)";
        return void(out << flag_note(flag) << "\n");
    }
    out << "lock hot key: " << scan_text(uint8_t(scan), stat) << "  " << shift_word_text(stat) << scan_word_note(scan)
        << flag_note(flag) << "\n";
}

void mouse(Cursor& c, std::ostream& out) {
    uint16_t flag = c.word("the mouse section");
    if (c.failed()) return;
    if (flag == 0) return void(out << "mouse: absent\n");
    uint16_t value = c.word("the mouse value");
    if (!c.failed())
        out << "mouse: " << value << (value ? " (switched off while the keyboard is locked)" : " (stays on)")
            << flag_note(flag) << "\n";
}

void key_list(Cursor& c, const char* title, std::ostream& out) {
    uint16_t mode = c.word(title);
    out << title << ": " << mode_text(mode);
    if (mode == 0 || c.failed()) return void(out << "\n");
    uint16_t rest = c.word(title);
    int n = c.count(title, COUNT_LIMIT);
    if (c.failed()) return void(out << "\n");
    out << ", " << n << " key words, held-back tail " << rest << "\n";
    key_words(c, n, title, out);
}

void reassignments(Cursor& c, std::ostream& out) {
    uint16_t mode = c.word("the reassignment section");
    out << "reassignments: " << mode_text(mode) << "\n";
    if (mode == 0) return;
    for (int i = 0; !c.failed(); ++i) {
        uint16_t scan = c.word("a reassignment record"), stat = c.word("a reassignment record");
        int n = c.count("a reassignment record", COUNT_LIMIT);
        if (c.failed()) return;
        if (scan == 0 && stat == 0 && n == 0) return void(out << "    end of list after " << i << " records\n");
        out << "  " << scan_text(uint8_t(scan), stat) << "  " << shift_word_text(stat) << ": " << n << " key words"
            << scan_word_note(scan) << "\n";
        key_words(c, n, "a reassignment record", out);
    }
}

// The path up to its last byte that is not zero, so that bytes after its
// terminating zero show (as \x00 and what follows) and come back on build.
void menu_block(Cursor& c, char which, std::ostream& out) {
    uint16_t flag = c.word("a menu block"), len = c.word("a menu block");
    std::string path = c.bytes(len, "a menu block");
    if (c.failed()) return;
    size_t last = path.find_last_not_of('\0');
    path.resize(last == std::string::npos ? 0 : last + 1);
    out << "menu block " << which << ": " << (flag ? "set" : "not set") << (flag ? flag_note(flag) : "");
    if (!path.empty()) out << ", " << quote_bytes(path);
    if (len != up::MENU_PATH_LEN) out << " (length word " << len << ", the system writes 80)";
    out << "\n";
}

std::string dump_settings(const std::string& bytes, std::ostream& out) {
    Cursor c(bytes);
    out << "settings file, " << bytes.size() << " bytes\n";
    filter(c, out);
    hotkey(c, out);
    mouse(c, out);
    key_list(c, "after-login keys", out);
    key_list(c, "macro keys", out);
    reassignments(c, out);
    menu_block(c, 'A', out);
    menu_block(c, 'B', out);
    std::string mark = c.bytes(up::END_MARK_SIZE, "the end mark");
    if (c.failed()) return c.error();
    if (std::memcmp(mark.data(), up::END_MARK, up::END_MARK_SIZE) != 0) return "the end mark is " + quote_bytes(mark) + ", not \"@QM$\"";
    if (c.left())
        out << "after the end mark: " << c.left() << " more bytes (not read by the system), "
            << quote_bytes(c.bytes(c.left(), "the bytes after the end mark")) << "\n";
    return {};
}

std::string dump_users(const std::string& bytes, std::ostream& out) {
    size_t n = (bytes.size() + up::iUDLan - 1) / up::iUDLan;
    out << "user file, " << n << " records\n";
    for (size_t i = 0; i < n; ++i) {
        up::UserDat u{};
        std::memcpy(&u, bytes.data() + i * up::iUDLan, std::min<size_t>(up::iUDLan, bytes.size() - i * up::iUDLan));
        char name[up::USER_NAME_MAX + 1];
        up::plain_user_name(u, name);
        std::string settings(u.EiDaNam, strnlen(u.EiDaNam, sizeof u.EiDaNam));
        out << "  " << i << ": " << quote_bytes(name);
        if (u.iUserLan < 1 || u.iUserLan > up::USER_NAME_MAX) out << " (name length " << u.iUserLan << ": never matches)";
        out << ", settings " << (settings.empty() ? "none" : quote_bytes(settings));
        out << ", password " << (u.iPassLan == 0 ? "empty" : "set");
        if (u.iPassLan < 0 || u.iPassLan > up::USER_PASS_MAX) out << " (length out of range: never matches)";
        out << "\n";
    }
    if (bytes.size() % up::iUDLan) return "the last record is short (" + std::to_string(bytes.size() % up::iUDLan) + " bytes)";
    return {};
}

std::string dump_texts(const std::string& bytes, std::ostream& out) {
    size_t n = (bytes.size() + sizeof(up::OutDat) - 1) / sizeof(up::OutDat);
    out << "text file, " << n << " records\n";
    for (size_t i = 0; i < n; ++i) {
        up::OutDat t{};
        size_t at = i * sizeof t;
        std::memcpy(&t, bytes.data() + at, std::min(sizeof t, bytes.size() - at));
        if (t.iTxtLan == 0) continue;
        int len = std::clamp<int>(t.iTxtLan, 0, up::TEXT_LEN_MAX);
        out << "  " << i << " [" << t.iTxtLan << "] " << quote_bytes(std::string(t.Text, size_t(len)));
        if (t.iTxtLan != len) out << " (length word beyond 79: cut)";
        out << "\n";
    }
    if (bytes.size() % sizeof(up::OutDat)) return "the last record is short";
    return {};
}

std::string slot_name(const up::CodeTable& t, int k) {
    return std::string(t.TaBez[k], strnlen(t.TaBez[k], up::CODE_SLOT_LEN));
}

std::string dump_code_table(const std::string& bytes, std::ostream& out) {
    if (bytes.size() < sizeof(up::CodeTable))
        return "a code table has 656 bytes, this file " + std::to_string(bytes.size());
    up::CodeTable t;
    std::memcpy(&t, bytes.data(), sizeof t);
    out << "code table\n";
    for (int scan = 0; scan < up::CODE_KEYS; ++scan) {
        uint16_t v = t.CodeTab[scan];
        if (v == 0) continue;
        out << "  " << scan_text(uint8_t(scan)) << ": ";
        if (v < up::CODE_NAMED) out << quote_bytes(std::string(1, char(v)));
        else if (v - up::CODE_NAMED < up::CODE_SLOTS) out << "slot " << v - up::CODE_NAMED << " " << quote_bytes(slot_name(t, v - up::CODE_NAMED));
        else out << "value " << v << " (no such slot)";
        out << "\n";
    }
    out << "key names\n";
    for (int k = 0; k < up::CODE_SLOTS; ++k) {
        std::string name = slot_name(t, k);
        if (!name.empty()) out << "  slot " << k << ": " << quote_bytes(name) << (name.size() >= up::CODE_SLOT_LEN ? " (no zero byte)" : "") << "\n";
    }
    if (bytes.size() > sizeof t) out << "after the table: " << bytes.size() - sizeof t << " more bytes (not read)\n";
    return {};
}

std::string field(const std::string& bytes, size_t at, size_t n) {
    if (at >= bytes.size()) return {};
    std::string s = bytes.substr(at, n);
    return s.substr(0, s.find('\0'));
}

std::string dump_options(const std::string& bytes, std::ostream& out) {
    out << "options file, " << bytes.size() << " bytes\n";
    if (bytes.size() >= 2) {
        uint16_t k = uint16_t(uint8_t(bytes[0]) | (uint8_t(bytes[1]) << 8));
        static const char* const BITS[] = {"care for Shift", "care for CapsLock", "care for NumLock on the keypad",
                                           "Shift and CapsLock as one", "both Ctrl keys", "both Shift keys"};
        out << "key criteria: " << hex(k, 4) << "h";
        for (int b = 0; b < 6; ++b)
            if (k & (1 << b)) out << "; " << BITS[b];
        out << "\n";
    }
    if (bytes.size() >= 14) out << "Windows program: " << quote_bytes(field(bytes, 2, 12)) << "\n";
    if (bytes.size() >= 34) out << "code table file: " << quote_bytes(field(bytes, 14, 20)) << "\n";
    if (bytes.size() < 34) return "an options file has 34 bytes; the program uses its defaults for the rest";
    return {};
}

// Whether the bytes parse as a settings file up to an end mark that ends the file.
bool looks_like_settings(const std::string& bytes) {
    std::ostringstream sink;
    return bytes.size() >= up::EMPTY_EIDA_SIZE && dump_settings(bytes, sink).empty() &&
           bytes.compare(bytes.size() - 4, 4, "@QM$") == 0;
}

bool looks_like_users(const std::string& bytes) {
    if (bytes.empty() || bytes.size() % up::iUDLan) return false;
    for (size_t at = 0; at < bytes.size(); at += up::iUDLan) {
        up::UserDat u;
        std::memcpy(&u, bytes.data() + at, sizeof u);
        if (u.iUserLan < 1 || u.iUserLan > 20 || u.iPassLan < 0 || u.iPassLan > 20 ||
            strnlen(u.EiDaNam, sizeof u.EiDaNam) == sizeof u.EiDaNam)
            return false;
    }
    return true;
}

bool looks_like_texts(const std::string& bytes) {
    if (bytes.empty() || bytes.size() % sizeof(up::OutDat)) return false;
    for (size_t at = 0; at < bytes.size(); at += sizeof(up::OutDat)) {
        int16_t len = int16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
        if (len < 0 || len > up::TEXT_LEN_MAX) return false;
    }
    return true;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
}

}  // namespace

std::optional<Kind> kind_from_name(const std::string& word) {
    if (word == "settings" || word == "macro") return Kind::Settings;
    if (word == "users") return Kind::Users;
    if (word == "texts") return Kind::Texts;
    if (word == "codetab") return Kind::CodeTable;
    if (word == "options") return Kind::Options;
    return std::nullopt;
}

std::optional<Kind> guess_kind(const std::string& file_name, const std::string& bytes) {
    std::string base = upper(std::filesystem::path(file_name).filename().string());
    if (base == "@QM$OUT1.DAT") return Kind::Texts;
    if (base == "@QM$USER.DAT") return Kind::Users;
    if (base == "@QM$OPTI.DAT") return Kind::Options;
    if (base == "@QM$ADAT.DAT") return Kind::Settings;
    if (looks_like_settings(bytes)) return Kind::Settings;
    if (bytes.size() == 34) return Kind::Options;
    if (bytes.size() == sizeof(up::CodeTable)) return Kind::CodeTable;
    bool users = looks_like_users(bytes), texts = looks_like_texts(bytes);
    if (users != texts) return users ? Kind::Users : Kind::Texts;
    return std::nullopt;
}

std::string dump(Kind kind, const std::string& bytes, std::ostream& out) {
    switch (kind) {
        case Kind::Settings: return dump_settings(bytes, out);
        case Kind::Users: return dump_users(bytes, out);
        case Kind::Texts: return dump_texts(bytes, out);
        case Kind::CodeTable: return dump_code_table(bytes, out);
        case Kind::Options: return dump_options(bytes, out);
    }
    return "unknown kind";
}

}  // namespace qmfile
