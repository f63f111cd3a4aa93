#include "dialog/image.h"

#include "dialog/program_data.h"
#include "dialog/program_start.h"

namespace dialog {

static_assert(sizeof(DialogData) <= 0xFFFF, "the program's record must fit one data segment");

extern const pc::ProgramImage qm_dialo_image = {&QmDialoMain, 4096, uint16_t(sizeof(DialogData))};

}  // namespace dialog
