#include "tsr/screen.h"

#include "pc/bios.h"
#include "tsr/mouse.h"
#include "tsr/screen_parts.h"
#include "tsr/video.h"

namespace tsr {

namespace {

// Bit 7 of the mode only tells that the last mode set kept video memory.
constexpr uint8_t MODE_NUMBER_BITS = 0x7F;

void read_video_state(State& st) {
    uint8_t columns = 0, page = 0;
    st.byModus = uint8_t(pc::bios_get_mode(columns, page) & MODE_NUMBER_BITS);
    st.bySpaltanz = columns;
    st.byBSeite = page;
}

bool is_cga_mode(uint8_t mode) { return mode >= MODE_CGA_LOW && mode <= MODE_CGA_HIGH; }

}  // namespace

bool is_text_mode(uint8_t mode) { return mode <= 3 || mode == MODE_MONO; }

void set_size(State& st, bool narrow) {
    st.iBreite = narrow ? NARROW_WIDTH : WIDE_WIDTH;
    st.iHoch = narrow ? NARROW_HEIGHT : WIDE_HEIGHT;
    st.iLFak = narrow ? 0 : 1;
}

void set_places(State& st) {
    if (st.iLFak == 0) {  // narrow: each input below its prompt
        st.iZT1 = int16_t(st.iAnfZ + 2), st.iST1 = int16_t(st.iAnfSp + 2);
        st.iZT2 = int16_t(st.iAnfZ + 6), st.iST2 = int16_t(st.iAnfSp + 2);
        st.iZT3 = int16_t(st.iAnfZ + 4), st.iST3 = int16_t(st.iAnfSp + 3);
        st.iZT4 = int16_t(st.iAnfZ + 8), st.iST4 = int16_t(st.iAnfSp + 3);
        return;
    }
    // wide: the dialog moves each input right behind its prompt
    st.iZT1 = int16_t(st.iAnfZ + 1), st.iST1 = int16_t(st.iAnfSp + 5);
    st.iZT2 = int16_t(st.iAnfZ + 3), st.iST2 = int16_t(st.iAnfSp + 5);
    st.iZT3 = int16_t(st.iAnfZ + 1), st.iST3 = int16_t(st.iAnfSp + 6);
    st.iZT4 = int16_t(st.iAnfZ + 3), st.iST4 = int16_t(st.iAnfSp + 6);
}

uint8_t colour_against(const State& st, uint16_t x, uint16_t y) {
    int8_t colour = int8_t(pc::hi(pc::bios_read_cell(st.byBSeitA)));
    if (read_pixel(st.byBSeitA, x, y) == uint8_t(colour)) {
        ++colour;
        if (colour > 3) colour = int8_t(colour - 3);
    }
    return uint8_t(colour);
}

void clear_strip(const State& st) {
    uint8_t row = uint8_t(strip_row(st));
    clear_cells(row, 0, row, STRIP_COLUMNS - 1, 0);
}

bool prepare_screen(State& st) {
    read_video_state(st);
    mouse_cursor_hide(st);
    st.bStrip = 0;
    if (is_text_mode(st.byModus)) {
        prepare_text_window(st);
        return true;
    }
    if (prepare_graphics_window(st)) return true;
    prepare_strip(st);
    st.bStrip = 1;
    return false;
}

void restore_screen(State& st) {
    mouse_cursor_hide(st);
    if (is_text_mode(st.byModus)) restore_text_window(st);
    else if (st.bStrip) restore_strip(st);
    else restore_graphics_window(st);
    pc::bios_set_cursor(st.byBSeitA, st.byCurZei, st.byCurSpa);
    if (is_cga_mode(st.byModus)) select_page(st.byBSeite);
}

}  // namespace tsr
