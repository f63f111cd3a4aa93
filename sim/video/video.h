// The video adapter and the BIOS video services (INT 10h).
#pragma once

namespace sim {
struct Video {};
}  // namespace sim
