#include "win16/session_programs.h"

namespace win16 {

void register_session_programs() { register_desktop(); }

}  // namespace win16
