// Text modes: the window's cells and its shadow are saved cell by cell
// (character, then attribute) and written back in the same order.
#include "pc/bios.h"
#include "tsr/screen_parts.h"
#include "tsr/window.h"

namespace tsr {

namespace {

constexpr uint8_t WINDOW_ATTR = 0x70;  // black on light grey

// Place of a cell of the saved area in byAltBi.
uint16_t saved_at(const State& st, int16_t row, int16_t col) {
    return uint16_t(((row - st.iAnfZ) * (st.iBreite + 1) + (col - st.iAnfSp)) * 2);
}

void save_cells(State& st) {
    for (int16_t row = st.iAnfZ; row <= st.iAnfZ + st.iHoch; ++row) {
        for (int16_t col = st.iAnfSp; col <= st.iAnfSp + st.iBreite; ++col) {
            pc::bios_set_cursor(st.byBSeitA, uint8_t(row), uint8_t(col));
            uint16_t cell = pc::bios_read_cell(st.byBSeitA);
            uint16_t at = saved_at(st, row, col);
            st.byAltBi[at] = pc::lo(cell);
            st.byAltBi[at + 1] = pc::hi(cell);
        }
    }
}

// A shadowed cell keeps its character; a dark foreground turns black, a bright one dark grey.
void shadow_cell(State& st, int16_t row, int16_t col) {
    uint16_t at = saved_at(st, row, col);
    st.bySchZei = st.byAltBi[at];
    st.bySchAtt = st.byAltBi[at + 1];
    uint8_t fore = st.bySchAtt & 0x0F;
    uint8_t attr = (fore <= 6 || fore == 8) ? 0x00 : 0x08;
    pc::bios_set_cursor(st.byBSeitA, uint8_t(row), uint8_t(col));
    pc::bios_write_cells(st.byBSeitA, st.bySchZei, attr, 1);
}

void draw_shadow(State& st) {
    for (int16_t row = int16_t(st.iAnfZ + 1); row <= st.iAnfZ + st.iHoch - 1; ++row)
        shadow_cell(st, row, int16_t(st.iAnfSp + st.iBreite));
    for (int16_t col = int16_t(st.iAnfSp + 1); col <= st.iAnfSp + st.iBreite; ++col)
        shadow_cell(st, int16_t(st.iAnfZ + st.iHoch), col);
}

}  // namespace

void prepare_text_window(State& st) {
    set_size(st, st.byModus <= 1);
    st.iAnfZ = TEXT_WINDOW_TOP;
    st.iAnfSp = int16_t((st.bySpaltanz - st.iBreite) / 2);
    set_places(st);
    st.byZei = ' ';
    st.byAtt = WINDOW_ATTR;
    st.byBSeitA = st.byBSeite;
    uint16_t shape = 0;
    pc::bios_get_cursor(st.byBSeitA, st.byCurZei, st.byCurSpa, shape);
    save_cells(st);
    OutWindow(st.byBSeitA, st.iAnfZ, st.iAnfSp, st.iHoch, st.iBreite, st.byAtt);
    draw_shadow(st);
}

void restore_text_window(const State& st) {
    for (int16_t row = st.iAnfZ; row <= st.iAnfZ + st.iHoch; ++row) {
        for (int16_t col = st.iAnfSp; col <= st.iAnfSp + st.iBreite; ++col) {
            uint16_t at = saved_at(st, row, col);
            pc::bios_set_cursor(st.byBSeitA, uint8_t(row), uint8_t(col));
            pc::bios_write_cells(st.byBSeitA, st.byAltBi[at], st.byAltBi[at + 1], 1);
        }
    }
}

}  // namespace tsr
