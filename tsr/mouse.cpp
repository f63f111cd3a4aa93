#include "tsr/mouse.h"

#include "pc/bios.h"

namespace tsr {

namespace {
constexpr uint16_t MOUSE_SHOW_CURSOR = 0x0001;
constexpr uint16_t MOUSE_HIDE_CURSOR = 0x0002;
constexpr uint16_t MOUSE_DISABLE_DRIVER = 0x001F;
constexpr uint16_t MOUSE_ENABLE_DRIVER = 0x0020;
}  // namespace

void mouse_off(const State& st) {
    if (st.byMaus) pc::mouse_call(MOUSE_DISABLE_DRIVER);
}

void mouse_on(const State& st) {
    if (st.byMaus) mouse_driver_on();
}

void mouse_driver_on() { pc::mouse_call(MOUSE_ENABLE_DRIVER); }

void mouse_cursor_hide(State& st) {
    if (st.bMouseHidden) return;
    pc::mouse_call(MOUSE_HIDE_CURSOR);
    st.bMouseHidden = 1;
}

void mouse_cursor_show(State& st) {
    if (!st.bMouseHidden) return;
    pc::mouse_call(MOUSE_SHOW_CURSOR);
    st.bMouseHidden = 0;
}

}  // namespace tsr
