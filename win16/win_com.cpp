// WIN [/S] [program [args]]: runs a Windows session and returns to DOS.
#include "win16/win_com.h"

#include "pc/dos.h"
#include "sim/dos/programs.h"
#include "up/iswinakt.h"
#include "win16/system.h"

namespace win16 {

namespace {

int win_main() {
    if (up::IsWinAkt() != 0) {
        pc::dos_write_string_dollar("Windows is already running.\r\n$");
        return 1;
    }
    return 0;
}

}  // namespace

extern const pc::ProgramImage win_image = {&win_main, 1024, 256};

void register_windows() { sim::programs().add("WIN", win_image); }

}  // namespace win16
