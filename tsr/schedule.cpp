#include "tsr/schedule.h"

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "tsr/filter.h"
#include "tsr/playback.h"

namespace tsr {

namespace {

constexpr uint16_t SAVED_STACK_WORDS = 64;

struct StackCopy {
    uint16_t words[SAVED_STACK_WORDS];
};

// The words lie at SS:SP upwards; like the stack itself they wrap round
// within the segment, never reaching the memory behind it.
void read_stack_words(pc::FarPtr sp, StackCopy& copy) {
    for (uint16_t i = 0; i < SAVED_STACK_WORDS; ++i) copy.words[i] = pc::peekw(sp.seg, uint16_t(sp.off + 2 * i));
}
void write_stack_words(pc::FarPtr sp, const StackCopy& copy) {
    for (uint16_t i = 0; i < SAVED_STACK_WORDS; ++i) pc::pokew(sp.seg, uint16_t(sp.off + 2 * i), copy.words[i]);
}

void enter_own_process(State& st) {
    st.wIntPsp = pc::dos_get_psp();
    st.pIntDta = pc::dos_get_dta();
    pc::dos_set_psp(st.wOwnPsp);
    pc::dos_set_dta(st.pOwnDta);
}

void leave_own_process(const State& st) {
    pc::dos_set_dta(st.pIntDta);
    pc::dos_set_psp(st.wIntPsp);
}

// The interrupted program's registers stay in the record of the handler that
// opened the popup; the popup routine gets a record of its own.
void call_popup_routine(const State& st) {
    if (is_null(st.pPopup)) return;
    pc::Regs r{};
    r.ds = st.wOwnDs;
    r.es = st.wOwnEs;
    pc::call_as_interrupt(st.pPopup, r);
}

void in_own_context(void* arg) {
    State& st = *static_cast<State*>(arg);
    enter_own_process(st);
    call_popup_routine(st);
    if (st.sperre == 0) forget_held_keys(st);
    start_after_login(st);
    leave_own_process(st);
}

// The popup runs on the controller's own stack, below the 64 words found at
// the interrupted stack pointer; afterwards the words go back where they were
// found.
void dispatcher(State& st) {
    st.pIntStack = pc::interrupted_stack();
    pc::FarPtr own{uint16_t(st.wPopStackTop - sizeof(StackCopy::words)), st.wOwnSs};
    StackCopy copy;
    read_stack_words(st.pIntStack, copy);
    write_stack_words(own, copy);
    pc::call_on_stack(own, &in_own_context, &st);
    read_stack_words(own, copy);
    write_stack_words(st.pIntStack, copy);
    pc::cli();
    st.bPopAktiv = 0;
    pc::sti();
}

void set_vector_keeping_old(uint8_t n, pc::FarPtr handler, pc::FarPtr& old) {
    old = pc::dos_get_vector(n);
    pc::dos_set_vector(n, handler);
}

}  // namespace

bool dos_and_disk_idle(const State& st) { return pc::peekb(st.pInDos.seg, st.pInDos.off) == 0 && st.byDiskBusy == 0; }

void request_popup(State& st) {
    if (st.bPopAktiv || st.byPopWait) return;
    st.byPopWait = POPUP_WAIT_TICKS;
    if (dos_and_disk_idle(st)) open_popup(st);
}

void open_popup(State& st) {
    st.bQueued = 0;
    st.iPlayRest = 0;
    pc::unmask_irq(pc::IRQ1_KEYBOARD_BIT);
    st.bPopAktiv = 1;
    st.byPopWait = 0;
    dispatcher(st);
}

void keyboard_out_of_chain(State& st) {
    uint16_t saved = pc::save_flags();
    pc::cli();
    set_vector_keeping_old(0x09, st.int09.previous, st.pPop09);
    set_vector_keeping_old(0x15, st.int15.previous, st.pPop15);
    set_vector_keeping_old(0x16, st.pOld16, st.pPop16);
    pc::restore_flags(saved);
}

void keyboard_into_chain(const State& st) {
    uint16_t saved = pc::save_flags();
    pc::cli();
    pc::dos_set_vector(0x09, st.pPop09);
    pc::dos_set_vector(0x15, st.pPop15);
    pc::dos_set_vector(0x16, st.pPop16);
    pc::restore_flags(saved);
}

}  // namespace tsr
