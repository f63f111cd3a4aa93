// Open files of the DOS kernel: the system file table behind the PSP handles.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sim {

struct OpenFile {
    bool in_use = false;
    bool device = false;  // the console
    std::filesystem::path host;
    std::string dos_name;
    uint8_t mode = 0;
    uint32_t position = 0;
    int refs = 0;
};

struct FileTable {
    std::vector<OpenFile> files;
};

}  // namespace sim
