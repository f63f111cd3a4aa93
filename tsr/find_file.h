// Finding a data file as the popup does: the current directory, then the
// directories of the PATH the controller was started with.
#pragma once
#include <stddef.h>

namespace tsr {

// `path_value` is PATH's value (without "PATH="). A name with a drive or a
// directory is only tested as it is. True and the full name in `out` when found.
bool find_along_path(const char* path_value, const char* name, char* out, size_t capacity);

}  // namespace tsr
