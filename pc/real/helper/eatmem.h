// The DOSBox tests' memory squeezer.
#pragma once
#include "pc/program.h"

namespace realdos {
extern const pc::ProgramImage eatmem_image;
}
