#include "app/lib/catalog.h"

#include "sim/dos/programs.h"
#include "tsr/qm_tsr.h"

namespace app {

void register_deliverables() {
    sim::programs().add("QM_TSR", tsr::qm_tsr_image);
}

}  // namespace app
