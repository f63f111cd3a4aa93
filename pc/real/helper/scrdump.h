// The DOSBox test runner's resident screen reader.
#pragma once
#include "pc/program.h"

namespace realdos {
extern const pc::ProgramImage scrdump_image;
}
