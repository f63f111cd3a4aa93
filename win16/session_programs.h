// The program the Windows session brings of its own: the desktop (its
// compositor and the launcher task).
#pragma once

namespace win16 {

// Registers the desktop (compositor and launcher).
void register_session_programs();
void register_desktop();

}  // namespace win16
