// QM_TSR, the resident keyboard controller, as a program image.
#pragma once
#include "pc/program.h"

namespace tsr {

extern const pc::ProgramImage qm_tsr_image;

}  // namespace tsr
