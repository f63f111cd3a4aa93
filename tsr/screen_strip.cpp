// The strip, the graphics fallback when no temporary file can be written:
// text row R (the last but one), columns 0 to 39, saved in memory. In the
// modes of at most 16 colours two pixels share a byte, so that even a strip
// of 16-pixel characters (5440 pixels) is put back whole; any other mode (256
// colours, or one the controller does not know) keeps a byte per pixel.
#include "tsr/mouse.h"
#include "tsr/screen.h"
#include "tsr/screen_parts.h"
#include "tsr/video.h"

namespace tsr {

namespace {

constexpr uint8_t MODE_EGA_FIRST = 0x0D, MODE_VGA_16_LAST = 0x12;

bool has_at_most_16_colours(uint8_t mode) {
    return (mode >= MODE_CGA_LOW && mode <= MODE_CGA_HIGH) || (mode >= MODE_EGA_FIRST && mode <= MODE_VGA_16_LAST);
}

uint16_t capacity_in_pixels(const State& st) { return st.bPacked ? uint16_t(2 * SAVE_BUFFER_SIZE) : SAVE_BUFFER_SIZE; }

void keep_pixel(State& st, uint16_t i, uint8_t colour) {
    if (!st.bPacked) {
        st.byAltBi[i] = colour;
        return;
    }
    uint8_t& b = st.byAltBi[i / 2];
    b = (i & 1) ? uint8_t((b & 0x0F) | (colour << 4)) : uint8_t(colour & 0x0F);
}

uint8_t kept_pixel(const State& st, uint16_t i) {
    if (!st.bPacked) return st.byAltBi[i];
    uint8_t b = st.byAltBi[i / 2];
    return (i & 1) ? uint8_t(b >> 4) : uint8_t(b & 0x0F);
}

}  // namespace

void prepare_strip(State& st) {
    mouse_cursor_hide(st);
    st.iAnfSp = 0;
    st.iBreite = STRIP_COLUMNS;
    st.iPAnfSp = 0;
    st.iPBreite = int16_t(STRIP_COLUMNS * st.iZB);
    st.iPAnfZ = int16_t(strip_row(st) * st.iZH);
    st.iEZ = int16_t(st.iPAnfZ + st.iZH);
    st.bPacked = has_at_most_16_colours(st.byModus) ? 1 : 0;
    uint16_t n = 0, capacity = capacity_in_pixels(st);
    for (int16_t y = st.iPAnfZ; y <= st.iEZ && n < capacity; ++y)
        for (int16_t x = 0; x < st.iPBreite && n < capacity; ++x)
            keep_pixel(st, n++, read_pixel(st.byBSeitA, uint16_t(x), uint16_t(y)));
    st.wSaved = n;
    clear_strip(st);
    st.byAtt = colour_against(st, 0, uint16_t(st.iPAnfZ));
}

void restore_strip(const State& st) {
    uint16_t n = 0;
    for (int16_t y = st.iPAnfZ; y <= st.iEZ && n < st.wSaved; ++y)
        for (int16_t x = 0; x < st.iPBreite && n < st.wSaved; ++x)
            write_pixel(st.byBSeitA, uint16_t(x), uint16_t(y), kept_pixel(st, n++));
}

}  // namespace tsr
