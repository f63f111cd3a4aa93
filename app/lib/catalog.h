// The deliverables of the system, registered under their DOS file names.
#pragma once

namespace app {

// Registers every deliverable with the virtual PC's program catalogue.
void register_deliverables();

}  // namespace app
