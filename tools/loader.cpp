#include "tools/loader.h"

#include "rt/path.h"
#include "rt/process.h"
#include "rt/string.h"
#include "tools/common.h"
#include "up/aktueins.h"
#include "up/einstell.h"
#include "up/gettext.h"
#include "up/iswinakt.h"

namespace tools {

namespace {

// "@QM$ADAT.DAT" where the search finds it, else beside the text file.
bool find_active_settings(char* out, size_t capacity) {
    if (rt::path_search(up::ADAT_NAME, out, capacity)) return true;
    char text_file[NAME_SIZE];
    if (!rt::path_search(up::TEXT_FILE_NAME, text_file, sizeof text_file)) return false;
    rt::PathParts beside, adat;
    rt::path_split(text_file, beside);
    rt::path_split(up::ADAT_NAME, adat);
    rt::mem_copy(adat.drive, beside.drive, sizeof adat.drive);
    rt::mem_copy(adat.dir, beside.dir, sizeof adat.dir);
    return rt::path_merge(out, capacity, adat) > 0;
}

}  // namespace

int load_named_settings(char* name) {
    char argument[NAME_SIZE];
    if (!rt::arg_copy(1, argument, sizeof argument)) return NO_ARGUMENT;
    search_or_keep(argument, name, NAME_SIZE);
    if (up::IsWinAkt() != 0) return up::einstell(name) == 0 ? LOADED : LOAD_FAILED;
    char active[NAME_SIZE];
    if (!find_active_settings(active, sizeof active)) return NO_DATA_FILES;
    if (up::AktuEins(active, name) != 0) return LOAD_FAILED;
    if (up::einstell(active) != 0) return LOAD_FAILED;
    return LOADED;
}

}  // namespace tools
