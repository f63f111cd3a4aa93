// File functions of INT 21h: to be written.
#include "sim/dos/files.h"

#include "sim/dos/dos.h"
#include "sim/machine.h"

namespace sim {

void register_file_functions(Dos& dos) { dos.files = std::make_unique<FileTable>(); }
void inherit_handles(Machine&, uint16_t, uint16_t) {}
void close_process_files(Machine&, uint16_t) {}

}  // namespace sim
