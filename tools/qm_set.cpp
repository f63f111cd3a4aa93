// QM_SET: loads a settings file into the resident controller. Silent; the
// exit code is its only report.
#include "tools/common.h"
#include "tools/images.h"
#include "tools/loader.h"

namespace tools {

namespace {

struct QmSet {
    char strDaNam[NAME_SIZE];
};

int qm_set_main() {
    QmSet& g = pc::globals_as<QmSet>();
    int code = load_named_settings(g.strDaNam);
    if (code != LOADED) return code;
    // Keys typed before the new settings were in force are not played to the next program.
    drain_keyboard();
    return LOADED;
}

}  // namespace

extern const pc::ProgramImage qm_set_image = {&qm_set_main, 4096, uint16_t(sizeof(QmSet))};

}  // namespace tools
