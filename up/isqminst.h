// ISQMINST: which controllers answer the driver API.
#pragma once

namespace up {

// Results. 0 means none (the API's FALSE).
constexpr int QMNONE = 0;
constexpr int QMTSR = 1;  // only the resident DOS controller
constexpr int QMWIN = 2;  // only the Windows-side controller
constexpr int QMBOTH = 3;

int ISQMINST();

}  // namespace up
