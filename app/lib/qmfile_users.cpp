/*
 * Adds and deletes users in a file of fixed-size records on the host. Both operations read the
 * whole file, check that it looks like a user file, change the records in memory and write all of
 * them back through a temporary file. Names are stored scrambled, so a lookup scrambles the wanted
 * name before it compares. Failures come back as text, and an empty string means success.
 */
#include "app/lib/qmfile_users.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "up/codstr.h"
#include "up/userdat.h"

namespace qmfile {

namespace fs = std::filesystem;

namespace {

// An empty string passes, which lets add_user take an empty settings name.
bool printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// An empty file and a failure both give an empty string, so callers must test error, not the
// result.
std::string read_all(const fs::path& p, std::string& error) {
    std::error_code ec;
    std::ifstream in(p, std::ios::binary);
    if (!fs::is_regular_file(p, ec) || !in) {
        error = "cannot read " + p.string();
        return {};
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file as a whole: a complete new file beside it, then the rename.
std::string replace_file(const fs::path& p, const std::string& bytes) {
    fs::path temp = p;
    // += extends the file name itself ("users" becomes "users.new"), so both files are in one
    // folder and the rename does not have to cross file systems.
    temp += ".new";
    std::error_code ec;
    fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        return "cannot write " + p.string() + ": the folder " + folder.string() + " does not exist";
    // The passwords are only scrambled: the file is for its owner's eyes only.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // open() applies its mode only to a file it creates; fchmod also covers a .new file that was
    // there before. The mode is set before any content goes in, and truncating the file again
    // below keeps it.
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing brings out a write error while the old file is still untouched. The end of the
        // block then closes the stream before the rename.
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return "cannot write " + p.string() + " (its new content could not be written to " + temp.string() + ")";
        }
    }
    fs::rename(temp, p, ec);
    if (ec) {
        // The message is taken first because remove() overwrites ec.
        std::string why = ec.message();
        fs::remove(temp, ec);
        return "cannot replace " + p.string() + ": " + why;
    }
    return {};
}

// An existing file that is no user file (a text or settings file named by
// mistake) is never changed.
std::string not_a_user_file(const std::string& user_file, const std::string& bytes) {
    std::string what = user_file + " is not a user file";
    // Empty content passes as zero records, which is what add_user has when the file does not
    // exist yet.
    if (bytes.size() % up::iUDLan)
        return what + ": its size is not a multiple of 128 bytes; nothing changed (see qmfile dump)";
    for (size_t at = 0; at < bytes.size(); at += up::iUDLan) {
        up::UserDat u;
        std::memcpy(&u, bytes.data() + at, sizeof u);
        // A stored password length of 0 is accepted, although check_password refuses an empty
        // password for a new user.
        if (u.iUserLan < 1 || u.iUserLan > up::USER_NAME_MAX || u.iPassLan < 0 || u.iPassLan > up::USER_PASS_MAX)
            return what + ": record " + std::to_string(at / up::iUDLan) +
                   " has no valid name or password length; nothing changed (see qmfile dump)";
    }
    return {};
}

std::vector<uint8_t> scrambled_name(const std::string& name) {
    std::vector<uint8_t> n(name.begin(), name.end());
    uint8_t no_password = 0;
    // The lookup relies on codstr giving the same name bytes here, with a password length of 0, as
    // in add_user, where it gets the password too.
    up::codstr(n.data(), &no_password, int(n.size()), 0);
    return n;
}

// The records of a user file; a short last record is completed with zeros,
// as the system's readers see it.
std::vector<up::UserDat> records_of(const std::string& bytes) {
    // Rounds up: with 128-byte records, 300 bytes give three, the last with 44 bytes of content
    // and zeros after them.
    std::vector<up::UserDat> records((bytes.size() + up::iUDLan - 1) / up::iUDLan);
    for (size_t i = 0; i < records.size(); ++i) {
        std::memset(&records[i], 0, sizeof records[i]);
        size_t at = i * up::iUDLan;
        std::memcpy(&records[i], bytes.data() + at, std::min<size_t>(up::iUDLan, bytes.size() - at));
    }
    return records;
}

std::string bytes_of(const std::vector<up::UserDat>& records) {
    // Writes sizeof(UserDat) bytes a record while the readers step by iUDLan, so the two must be
    // equal.
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(up::UserDat));
}

}  // namespace

std::string check_name(const std::string& name) {
    // These are the bounds not_a_user_file demands of a stored name, so a name accepted here can
    // be read back.
    if (name.empty() || name.size() > size_t(up::USER_NAME_MAX)) return "a user name has 1 to 20 characters";
    if (!printable(name)) return "a user name is made of printable ASCII characters";
    if (name.back() == ' ') return "a user name cannot end in a blank (the configuration program strips them)";
    return {};
}

std::string check_password(const std::string& password) {
    if (password.empty()) return "a user needs a password";
    if (password.size() > size_t(up::USER_PASS_MAX)) return "a password has at most 20 characters";
    if (!printable(password)) return "a password is made of printable ASCII characters";
    return {};
}

std::string add_user(const std::string& user_file, const std::string& name, const std::string& password,
                     const std::string& settings) {
    // The memcpy calls below have no length test of their own and rely on these checks.
    if (std::string why = check_name(name); !why.empty()) return why;
    if (std::string why = check_password(password); !why.empty()) return why;
    if (settings.size() > 79 || !printable(settings)) return "a settings file name has at most 79 printable characters";
    std::error_code ec;
    std::string error, bytes;
    // A missing file is no error: bytes stays empty and the new user becomes the first record.
    if (fs::exists(user_file, ec)) bytes = read_all(user_file, error);
    if (!error.empty()) return error;
    if (std::string why = not_a_user_file(user_file, bytes); !why.empty()) return why;
    std::vector<up::UserDat> records = records_of(bytes);
    std::vector<uint8_t> wanted = scrambled_name(name);
    for (const up::UserDat& r : records)
        if (up::user_name_is(r, wanted.data(), int(wanted.size()))) return "a user named \"" + name + "\" exists already";
    up::UserDat u{};
    u.iUserLan = int16_t(name.size());
    u.iPassLan = int16_t(password.size());
    std::memcpy(u.UserNam, name.data(), name.size());
    std::memcpy(u.Password, password.data(), password.size());
    std::memcpy(u.EiDaNam, settings.data(), settings.size());
    // codstr works in place, so the plain name and password must be in the record first. The
    // settings name is not passed to it and stays as typed.
    up::codstr(u.UserNam, u.Password, u.iUserLan, u.iPassLan);
    records.push_back(u);
    return replace_file(user_file, bytes_of(records));
}

std::string delete_user(const std::string& user_file, const std::string& name, int& removed) {
    removed = 0;
    std::error_code ec;
    if (!fs::exists(user_file, ec)) return "there is no user file " + user_file;
    std::string error, bytes = read_all(user_file, error);
    if (!error.empty()) return error;
    if (std::string why = not_a_user_file(user_file, bytes); !why.empty()) return why;
    std::vector<uint8_t> wanted = scrambled_name(name);
    std::vector<up::UserDat> kept;
    // Kept records stay in their order. removed is counted before the write, so it can be above 0
    // even when replace_file fails.
    for (const up::UserDat& r : records_of(bytes)) {
        if (up::user_name_is(r, wanted.data(), int(wanted.size()))) ++removed;
        else kept.push_back(r);
    }
    if (removed == 0) return "no user named \"" + name + "\"";
    // Deleting the last user leaves an empty file, which add_user accepts.
    return replace_file(user_file, bytes_of(kept));
}

}  // namespace qmfile
