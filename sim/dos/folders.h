// Listings of host folders, kept while a folder is unchanged: programs open
// the same files again and again, and walking a folder costs far more than
// asking for its modification time. A folder changed on the host (a file put
// in while the machine runs) gets a new modification time and is listed again.
#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

struct FolderEntry {
    std::string name;  // the host name in upper case
    std::filesystem::path host;
};

struct FolderListing {
    std::filesystem::file_time_type mtime;
    bool reusable = false;
    std::vector<FolderEntry> entries;
};

struct FolderCache {
    std::unordered_map<std::string, FolderListing> listings;  // by host path
    int walks = 0;  // folders walked on the host, for tests
};

// The entries of host folder `dir` (none when it cannot be read). The
// reference holds until the next call.
const std::vector<FolderEntry>& folder_entries(FolderCache& cache, const std::filesystem::path& dir);

}  // namespace sim
