#include "windows/routines.h"
#include "pc/winmodule.h"

namespace windows {

using namespace win16;

int PFADDAZU(LPSTR lpName, UINT wMode) {
    constexpr INT PATH_LIMIT = 79;
    FarLocal reopen(sizeof(OFSTRUCT));
    HFILE found = OpenFile(lpName, reopen.ptr(), wMode);
    if (found < 0) return -1;
    pc::FarPtr path{uint16_t(reopen.ptr().off + OFS_PATHNAME), reopen.ptr().seg};
    if (lstrlen(path) < PATH_LIMIT) lstrcpy(lpName, path);
    return found;
}

}  // namespace windows
