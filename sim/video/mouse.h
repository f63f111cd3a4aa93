// The mouse driver (INT 33h).
#pragma once

namespace sim {
struct Mouse {};
}  // namespace sim
