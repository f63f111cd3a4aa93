// Graphics modes: the pixels under the window go, one byte each, into a
// temporary file "QM#A.TMP" (or the first of B to Z that does not exist) in
// 5000-byte blocks, and come back from it when the popup closes.
#include "pc/bios.h"
#include "pc/dos.h"
#include "tsr/screen_parts.h"
#include "tsr/video.h"

namespace tsr {

namespace {

constexpr uint8_t MODE_EGA_320 = 0x0D;
constexpr uint8_t OPEN_READWRITE_PRIVATE = 0x82;  // read and write, not inherited
constexpr int SHORT_WRITE = -1;
constexpr int RESTORE_ERROR = 100;
constexpr uint8_t FRAME_INSET = 5;

bool is_320_wide(uint8_t mode) {
    return mode == MODE_CGA_LOW || mode == MODE_CGA_LOW + 1 || mode == MODE_EGA_320 || mode == MODE_VGA_256;
}

void read_character_cell(State& st) {
    st.iZH = 8;
    st.byATZm1 = 24;
    if (!is_vga_or_ega()) return;
    uint16_t height = 0;
    uint8_t rows_minus_1 = 0;
    font_information(height, rows_minus_1);
    st.iZH = int16_t(height);
    st.byATZm1 = rows_minus_1;
}

void place_window(State& st) {
    bool narrow = is_320_wide(st.byModus);
    set_size(st, narrow);
    if (st.bySpaltanz == 0) st.bySpaltanz = narrow ? 40 : 80;
    st.iZB = int16_t((narrow ? 320 : 640) / st.bySpaltanz);
    st.iAnfZ = int16_t((st.byATZm1 - st.iHoch) / 2);
    st.iAnfSp = int16_t((st.bySpaltanz - st.iBreite) / 2);
    set_places(st);
    st.byBSeitA = st.byBSeite;
    if (st.byModus >= MODE_CGA_LOW && st.byModus <= MODE_CGA_HIGH) {
        st.byBSeitA = 0;
        select_page(0);
    }
    st.iPHoch = int16_t(st.iHoch * st.iZH);
    st.iPAnfZ = int16_t(st.iAnfZ * st.iZH);
    st.iPBreite = int16_t(st.iBreite * st.iZB);
    st.iPAnfSp = int16_t(st.iAnfSp * st.iZB);
    st.iEZ = int16_t(st.iPAnfZ + st.iPHoch);
    uint16_t shape = 0;
    pc::bios_get_cursor(st.byBSeitA, st.byCurZei, st.byCurSpa, shape);
}

// The first of QM#A.TMP to QM#Z.TMP that does not exist, created. False (and
// the DOS error in iFehDat, except past 'Z') when there is none.
bool create_temp_file(State& st) {
    for (;;) {
        if (st.byName[3] >= 'Z') return false;
        ++st.byName[3];
        uint16_t attr = 0;
        int err = pc::dos_get_attributes(st.byName, attr);
        if (err == 0) continue;
        if (err == pc::DOSERR_FILE_NOT_FOUND) err = pc::dos_create(st.byName, 0, st.hQMZwi);
        if (err == 0) return true;
        st.iFehDat = int16_t(err);
        return false;
    }
}

bool write_block(State& st) {
    uint16_t done = 0;
    int err = pc::dos_write(st.hQMZwi, st.byAltBi, SAVE_BUFFER_SIZE, done);
    if (err == 0 && done == SAVE_BUFFER_SIZE) return true;
    st.iFehDat = int16_t(err ? err : SHORT_WRITE);
    return false;
}

// Row by row, both the first and the last row (iEZ) included; the buffer goes
// out whenever it is full and once more after the last pixel, always whole.
bool save_pixels(State& st) {
    st.xInd = 0;
    for (int16_t y = st.iPAnfZ; y <= st.iEZ; ++y) {
        for (int16_t x = st.iPAnfSp; x < st.iPAnfSp + st.iPBreite; ++x) {
            st.byAltBi[st.xInd++] = read_pixel(st.byBSeitA, uint16_t(x), uint16_t(y));
            if (st.xInd == SAVE_BUFFER_SIZE) {
                if (!write_block(st)) return false;
                st.xInd = 0;
            }
        }
    }
    return write_block(st);
}

void line(const State& st, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    for (int16_t y = y0; y <= y1; ++y)
        for (int16_t x = x0; x <= x1; ++x) write_pixel(st.byBSeitA, uint16_t(x), uint16_t(y), st.byAtt);
}

void draw_frame(const State& st) {
    int16_t left = int16_t(st.iPAnfSp + FRAME_INSET), right = int16_t(st.iPAnfSp + st.iPBreite - FRAME_INSET);
    int16_t top = int16_t(st.iPAnfZ + FRAME_INSET), bottom = int16_t(st.iEZ - FRAME_INSET);
    line(st, left, top, right, top);
    line(st, left, bottom, right, bottom);
    line(st, left, int16_t(top + 1), left, bottom);
    line(st, right, int16_t(top + 1), right, bottom);
}

// The next block of the file; false (iFehDat = 100 + the error) when it
// cannot be read whole.
bool read_block(State& st, uint16_t handle) {
    uint16_t done = 0;
    int err = pc::dos_read(handle, st.byAltBi, SAVE_BUFFER_SIZE, done);
    if (err == 0 && done != SAVE_BUFFER_SIZE) err = pc::DOSERR_READ_FAULT;
    if (err == 0) return true;
    st.iFehDat = int16_t(RESTORE_ERROR + err);
    return false;
}

bool restore_pixels(State& st, uint16_t handle) {
    st.xInd = SAVE_BUFFER_SIZE;
    for (int16_t y = st.iPAnfZ; y <= st.iEZ; ++y) {
        for (int16_t x = st.iPAnfSp; x < st.iPAnfSp + st.iPBreite; ++x) {
            if (st.xInd == SAVE_BUFFER_SIZE) {
                if (!read_block(st, handle)) return false;
                st.xInd = 0;
            }
            write_pixel(st.byBSeitA, uint16_t(x), uint16_t(y), st.byAltBi[st.xInd++]);
        }
    }
    return true;
}

}  // namespace

bool prepare_graphics_window(State& st) {
    read_character_cell(st);
    place_window(st);
    if (!create_temp_file(st)) return false;
    bool saved = save_pixels(st);
    pc::dos_close(st.hQMZwi);
    if (!saved) {  // a file that holds only part of the pixels is of no use
        pc::dos_delete(st.byName);
        return false;
    }
    clear_cells(uint8_t(st.iAnfZ), uint8_t(st.iAnfSp), uint8_t(st.iAnfZ + st.iHoch - 1),
                uint8_t(st.iAnfSp + st.iBreite - 1), 0);
    st.byAtt = colour_against(st, uint16_t(st.iPAnfSp + 4), uint16_t(st.iPAnfZ + 5));
    draw_frame(st);
    return true;
}

void restore_graphics_window(State& st) {
    uint16_t handle = 0;
    if (int err = pc::dos_open(st.byName, OPEN_READWRITE_PRIVATE, handle)) {
        st.iFehDat = int16_t(RESTORE_ERROR + err);
        return;
    }
    bool restored = restore_pixels(st, handle);
    pc::dos_close(handle);
    if (restored) pc::dos_delete(st.byName);
}

}  // namespace tsr
