// The DOSBox tests' reader of the resident controller's stack use.
#pragma once
#include "pc/program.h"

namespace realdos {
extern const pc::ProgramImage stackuse_image;
}
