#include "tsr/window.h"

#include "pc/bios.h"
#include "up/gettext.h"

namespace tsr {

void OutWindow(uint8_t page, int16_t row, int16_t col, int16_t height, int16_t width, uint8_t attr) {
    for (int16_t r = row; r < row + height; ++r) {
        pc::bios_set_cursor(page, uint8_t(r), uint8_t(col));
        pc::bios_write_cells(page, ' ', attr, uint16_t(width));
    }
}

void WriteTxt(const char* chars, int16_t length, uint8_t page, int16_t row, int16_t col, uint8_t attr) {
    for (int16_t i = 0; i < length; ++i) {
        pc::bios_set_cursor(page, uint8_t(row), uint8_t(col + i));
        pc::bios_write_cells(page, uint8_t(chars[i]), attr, 1);
    }
}

int ZeilOut(const char* file, int16_t number, uint8_t page, int16_t row, int16_t col, uint8_t attr,
            int16_t* length_out, int16_t maximum) {
    up::OutDat text;
    if (int err = up::GetText(file, number, &text)) return err;
    *length_out = text.iTxtLan;
    WriteTxt(text.Text, text.iTxtLan < maximum ? text.iTxtLan : maximum, page, row, col, attr);
    return 0;
}

}  // namespace tsr
