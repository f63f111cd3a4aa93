#include "windows/libentry.h"

namespace windows {

using namespace win16;

INT LIBMAIN(HINSTANCE, WORD, WORD cbHeapSize, LPSTR) {
    constexpr UINT OWN_DATA_SEGMENT = 0xFFFF;
    if (cbHeapSize != 0) UnlockSegment(OWN_DATA_SEGMENT);
    return 1;
}

INT WEP(INT) { return 1; }

}  // namespace windows
