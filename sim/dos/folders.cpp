#include "sim/dos/folders.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <system_error>
#include <unordered_set>

#include "sim/dos/dos.h"
#include "sim/dos/files.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

// A folder whose modification time is this close to the time it was listed
// may change again within the same time stamp (file systems keep times in
// steps of up to 2 seconds): such a listing is not reused.
constexpr auto SAME_STAMP = std::chrono::seconds(2);
constexpr size_t MAX_FOLDERS = 256;

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Characters an alias keeps; others become '_', blanks and dots go.
std::string alias_part(const std::string& s, size_t width) {
    std::string out;
    for (unsigned char c : s) {
        if (out.size() == width) break;
        if (c == ' ' || c == '.') continue;
        bool keep = std::isalnum(c) || std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
        out += keep ? char(std::toupper(c)) : '_';
    }
    return out;
}

struct HostName {
    std::string name;  // as on the host
    fs::path path;
};

// False when the walk failed part way.
bool walk(const fs::path& dir, std::vector<HostName>& out) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.') out.push_back(HostName{name, it->path()});
    }
    return !ec;
}

// Gives every host name its DOS name: 8.3 names first, then aliases in the
// order of the host names, so that the same folder gets the same aliases.
void name_entries(std::vector<HostName>& hosts, FolderListing& l) {
    std::sort(hosts.begin(), hosts.end(), [](const HostName& a, const HostName& b) { return a.name < b.name; });
    std::unordered_set<std::string> used;
    std::vector<const HostName*> long_names;
    for (const HostName& h : hosts) {
        std::string u = upper(h.name);
        if (valid_83(u, false) && used.insert(u).second) l.entries.push_back(FolderEntry{u, entry_form(u), h.path});
        else long_names.push_back(&h);
    }
    std::unordered_map<std::string, unsigned> next_number;  // by the alias without its number
    for (const HostName* h : long_names) {
        std::string probe = short_alias(h->name, 1);
        unsigned& n = next_number[probe];
        std::string alias;
        do alias = short_alias(h->name, ++n);
        while (!used.insert(alias).second && n < 999999);
        l.entries.push_back(FolderEntry{alias, entry_form(alias), h->path});
    }
    std::sort(l.entries.begin(), l.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.form < b.form; });
    for (size_t i = 0; i < l.entries.size(); ++i) l.by_name.emplace(l.entries[i].name, i);
}

}  // namespace

std::string short_alias(const std::string& host_name, unsigned n) {
    auto dot = host_name.find_last_of('.');
    if (dot == 0) dot = std::string::npos;
    std::string number = "~" + std::to_string(n);
    std::string base = alias_part(host_name.substr(0, dot), 8 - std::min<size_t>(number.size(), 7));
    if (base.empty()) base = "_";
    std::string ext = dot == std::string::npos ? "" : alias_part(host_name.substr(dot + 1), 3);
    return base + number + (ext.empty() ? "" : "." + ext);
}

const FolderListing& folder_listing(FolderCache& cache, const fs::path& dir) {
    auto listed_at = fs::file_time_type::clock::now();
    std::error_code ec;
    auto mtime = fs::last_write_time(dir, ec);
    if (cache.listings.size() >= MAX_FOLDERS) cache.listings.clear();
    FolderListing& l = cache.listings[dir.native()];
    if (!ec && l.reusable && l.mtime == mtime) return l;
    ++cache.walks;
    l.entries.clear();
    l.by_name.clear();
    std::vector<HostName> hosts;
    bool whole = walk(dir, hosts);
    name_entries(hosts, l);
    l.mtime = mtime;
    l.reusable = !ec && whole && mtime < listed_at - SAME_STAMP;
    return l;
}

bool find_dos_name(FolderCache& cache, const fs::path& dir, const std::string& dos_name, fs::path& host) {
    // An upper-case 8.3 host name is its own DOS name: it sorts before every
    // other spelling of it, so the listing would give it that name too.
    std::error_code ec;
    fs::path direct = dir / dos_name;
    if (fs::symlink_status(direct, ec).type() != fs::file_type::not_found && !ec) {
        host = direct;
        return true;
    }
    const FolderListing& l = folder_listing(cache, dir);
    auto it = l.by_name.find(dos_name);
    if (it == l.by_name.end()) return false;
    host = l.entries[it->second].host;
    return true;
}

}  // namespace sim
