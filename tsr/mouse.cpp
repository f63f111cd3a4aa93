#include "tsr/mouse.h"

#include "pc/bios.h"

namespace tsr {

namespace {
constexpr uint16_t MOUSE_DISABLE_DRIVER = 0x001F;
constexpr uint16_t MOUSE_ENABLE_DRIVER = 0x0020;
}  // namespace

void mouse_off(const State& st) {
    if (st.byMaus) pc::mouse_call(MOUSE_DISABLE_DRIVER);
}

void mouse_on(const State& st) {
    if (st.byMaus) pc::mouse_call(MOUSE_ENABLE_DRIVER);
}

}  // namespace tsr
