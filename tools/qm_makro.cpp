// QM_MAKRO: loads a settings file that carries a macro and starts the macro.
// Silent; the exit code is its only report.
#include "tools/images.h"
#include "tools/common.h"
#include "tools/loader.h"
#include "up/qmfkti15.h"

namespace tools {

namespace {

struct QmMakro {
    char strMakNam[NAME_SIZE];
};

int qm_makro_main() {
    QmMakro& g = pc::globals_as<QmMakro>();
    int code = load_named_settings(g.strMakNam);
    if (code != LOADED) return code;
    return up::QMFKTI15(up::FKT_TNI_PLAY, 0, 0) == 0 ? LOADED : PLAY_FAILED;
}

}  // namespace

extern const pc::ProgramImage qm_makro_image = {&qm_makro_main, 4096, uint16_t(sizeof(QmMakro))};

}  // namespace tools
