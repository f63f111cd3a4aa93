/*
 * Fills the simulated PC's program catalogue: the DOS programs are entered one at a time, each a
 * name paired with its image, and the demo and the Windows parts then add themselves through their
 * own register calls.
 */
#include "app/lib/catalog.h"

#include "dialog/image.h"
#include "sim/dos/programs.h"
#include "tools/images.h"
#include "tsr/qm_tsr.h"
#include "tv/demo.h"
#include "win16/session_programs.h"
#include "win16/win_com.h"
#include "windows/images.h"

namespace app {

void register_deliverables() {
    // The key is the bare program name without an extension, the form that real_size takes too.
    sim::programs().add("QM_TSR", tsr::qm_tsr_image);
    sim::programs().add("QM_SET", tools::qm_set_image);
    sim::programs().add("QM_MAKRO", tools::qm_makro_image);
    sim::programs().add("QM_DOS", tools::qm_dos_image);
    sim::programs().add("SHUT_QM", tools::shut_qm_image);
    sim::programs().add("QM_DIA", tools::qm_dia_image);
    sim::programs().add("QM_DIALO", dialog::qm_dialo_image);
    sim::programs().add("QM_BYE", tools::qm_bye_image);
    sim::programs().add("QM_ERROR", tools::qm_error_image);
    sim::programs().add("QM_INFO", tools::qm_info_image);
    sim::programs().add("TASTLERN", tools::tastlern_image);
    tv::register_demo();
    win16::register_windows();
    win16::register_session_programs();
    windows::register_modules();
}

}  // namespace app
