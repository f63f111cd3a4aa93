// The DOS command tools as program images, registered under their file names.
#pragma once
#include "pc/program.h"

namespace tools {

extern const pc::ProgramImage qm_set_image;
extern const pc::ProgramImage qm_makro_image;
extern const pc::ProgramImage qm_dos_image;
extern const pc::ProgramImage shut_qm_image;
extern const pc::ProgramImage qm_dia_image;
extern const pc::ProgramImage qm_bye_image;
extern const pc::ProgramImage qm_error_image;
extern const pc::ProgramImage qm_info_image;
extern const pc::ProgramImage tastlern_image;
extern const pc::ProgramImage install_image;

}  // namespace tools
