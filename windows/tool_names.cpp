#include "windows/tool_names.h"

#include "pc/memory.h"
#include "up/aktueins.h"
#include "windows/routines.h"

namespace windows {

using namespace win16;

void copy_command_line(char (&dest)[NAME_BUFFER], LPSTR lpszCmdLine) {
    INT length = lstrlen(lpszCmdLine);
    if (length > NAME_BUFFER - 1) length = NAME_BUFFER - 1;
    if (length < 0) length = 0;
    pc::far_read(lpszCmdLine, dest, uint16_t(length));
    dest[length] = 0;
}

void active_settings_name(LPSTR lpDest) {
    pc::far_write(lpDest, up::ADAT_NAME, sizeof up::ADAT_NAME);
    PFADDAZU(lpDest, OF_EXIST);
}

}  // namespace windows
