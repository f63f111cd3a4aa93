#include "sim/dos/folders.h"

#include <cctype>
#include <chrono>
#include <system_error>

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

// False when the walk failed part way.
bool walk(const fs::path& dir, std::vector<FolderEntry>& out) {
    out.clear();
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) out.push_back(FolderEntry{upper(it->path().filename().string()), it->path()});
    return !ec;
}

}  // namespace

const std::vector<FolderEntry>& folder_entries(FolderCache& cache, const fs::path& dir) {
    auto listed_at = fs::file_time_type::clock::now();
    std::error_code ec;
    auto mtime = fs::last_write_time(dir, ec);
    if (cache.listings.size() >= MAX_FOLDERS) cache.listings.clear();
    FolderListing& l = cache.listings[dir.native()];
    if (!ec && l.reusable && l.mtime == mtime) return l.entries;
    ++cache.walks;
    bool whole = walk(dir, l.entries);
    l.mtime = mtime;
    l.reusable = !ec && whole && mtime < listed_at - SAME_STAMP;
    return l.entries;
}

}  // namespace sim
