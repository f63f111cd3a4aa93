// qmfile's dump and build on any file: whatever dump shows as a settings file
// builds back to the same bytes.
#include <sstream>

#include "app/lib/qmfile_build.h"
#include "app/lib/qmfile_dump.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes = fuzz::bytes_of(data, size);
    std::ostringstream text;
    if (!qmfile::dump(qmfile::Kind::Settings, bytes, text).empty()) return 0;
    qmfile::TextsResult built = qmfile::build_settings(text.str());
    fuzz::check(built.errors.empty() && built.file == bytes);
    return 0;
}
