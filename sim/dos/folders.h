// Listings of host folders, kept while a folder is unchanged: programs open
// the same files again and again, and walking a folder costs far more than
// asking for its modification time. A folder changed on the host (a file put
// in while the machine runs) gets a new modification time and is listed again.
//
// Each listing holds the DOS form of every host name, worked out once per
// walk: names that are already 8.3 stay as they are (in upper case), other
// names get a short alias NAME~1.EXT, as DOS-compatible drives show long
// names. Host names that begin with a dot (the host's own hidden files) are
// left out. The entries are sorted by their 11-character directory form, so
// that a search continues after its last name without looking at the others.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

struct FolderEntry {
    std::string name;            // the DOS name, "FILE.TXT" or "LONGNA~1.TXT"
    std::array<char, 11> form;   // the name as a directory entry holds it
    std::filesystem::path host;
};

struct FolderListing {
    std::filesystem::file_time_type mtime;
    bool reusable = false;
    std::vector<FolderEntry> entries;                 // sorted by `form`
    std::unordered_map<std::string, size_t> by_name;  // DOS name -> index in `entries`
};

struct FolderCache {
    std::unordered_map<std::string, FolderListing> listings;  // by host path
    int walks = 0;  // folders walked on the host, for tests
};

// The listing of host folder `dir` (empty when it cannot be read). The
// reference holds until the next call.
const FolderListing& folder_listing(FolderCache& cache, const std::filesystem::path& dir);
// The host path of the entry DOS knows as `dos_name` (upper case 8.3) in
// `dir`; false when there is none. A host entry of exactly that name is
// found without listing the folder (a program started from a folder of
// 10,000 files need not list it).
bool find_dos_name(FolderCache& cache, const std::filesystem::path& dir, const std::string& dos_name,
                   std::filesystem::path& host);

// The short alias of a host name that is not a DOS name, with the number
// `n`: "Long name.text" and 1 give "LONGNA~1.TEX".
std::string short_alias(const std::string& host_name, unsigned n);

}  // namespace sim
