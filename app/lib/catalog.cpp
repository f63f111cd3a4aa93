#include "app/lib/catalog.h"

#include "sim/dos/programs.h"

namespace app {

void register_deliverables() {}

}  // namespace app
