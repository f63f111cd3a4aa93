// The date and time qmpc's virtual PC starts with: the host's clock, or one
// given on the command line.
#pragma once
#include <optional>
#include <string_view>

#include "sim/dos/dos.h"

namespace app {

// "YYYY-MM-DDTHH:MM" (a blank may stand for the T); nothing when it is not
// such a text or not a date DOS can hold.
std::optional<sim::DosDateTime> parse_clock(std::string_view text);
// The host's local time now, kept within what DOS can hold.
sim::DosDateTime host_clock();

}  // namespace app
