// A drive for the benchmarks that run qmpc: filled as qmpc fills it, its
// folders last changed an hour ago, as on every run but the first.
#pragma once
#include <filesystem>

namespace bench {

bool old_drive(const std::filesystem::path& drive);

}  // namespace bench
