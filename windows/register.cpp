#include "windows/images.h"

namespace windows {

void register_modules() {
    for (const win16::ModuleImage* image :
         {&qm_dll_image, &msgh_dll_image, &qmw_set_image, &qmw_mak_image, &qmw_bye_image, &shut_qmw_image, &bp_win_image})
        win16::register_module(*image);
}

}  // namespace windows
