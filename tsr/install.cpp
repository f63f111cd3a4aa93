#include "tsr/install.h"

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/program.h"
#include "tsr/handlers.h"

namespace tsr {

namespace {

constexpr uint32_t RESIDENT_BEYOND_RECORD = POPUP_STACK_SIZE;
// The stack top is the last word of the popup stack.
constexpr uint16_t POPUP_STACK_TOP_BEYOND_RECORD = POPUP_STACK_SIZE - 2;
static_assert(sizeof(State) + RESIDENT_BEYOND_RECORD <= 0x10000, "the popup stack must lie in the data segment");

void hook(Hook& h, uint8_t n, pc::Handler handler) {
    h.previous = pc::dos_get_vector(n);
    pc::dos_set_vector(n, pc::make_entry(handler));
    h.hooked = 1;
}

uint16_t resident_paragraphs(const State& st) {
    uint32_t data_end = sizeof(State) + RESIDENT_BEYOND_RECORD;
    return uint16_t(uint32_t(st.wOwnDs - st.wOwnPsp) + (data_end + 15) / 16);
}

}  // namespace

void install(State& st, pc::FarPtr popup) {
    st.pPopup = popup;
    st.wPopStackSize = POPUP_STACK_SIZE;
    st.wOwnDs = st.wOwnEs = st.wOwnSs = pc::data_segment();
    st.wOwnPsp = pc::dos_get_psp();
    st.pOwnDta = pc::dos_get_dta();
    st.pInDos = pc::dos_indos_flag();

    hook(st.int08, 0x08, &timer_handler);
    hook(st.int09, 0x09, &keyboard_handler);
    st.pInt09Entry = pc::make_entry(&keyboard_handler);
    st.bPruefen = 0;
    hook(st.int13, 0x13, &disk_handler);
    hook(st.int15, 0x15, &api_handler);
    hook(st.int28, 0x28, &idle_handler);
    st.pOld16 = pc::dos_get_vector(0x16);

    st.wPopStackTop = uint16_t(sizeof(State) + POPUP_STACK_TOP_BEYOND_RECORD);
    pc::dos_keep_resident(0, resident_paragraphs(st));
}

}  // namespace tsr
