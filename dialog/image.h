// QM_DIALO, the configuration program, as a program image.
#pragma once
#include "pc/program.h"

namespace dialog {

extern const pc::ProgramImage qm_dialo_image;

}  // namespace dialog
