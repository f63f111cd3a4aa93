/*
 * Turns a Screen snapshot into an RGB picture and writes it with libpng. draw_screen picks the
 * text or the pixel path; both set the picture's size and allocate its bytes before put stores the
 * first pixel. Text goes cell by cell: cell_colours decodes the attribute, then the bits of the
 * glyph choose between foreground and background.
 */
#include "app/lib/qmpc_screenshot.h"

#include <png.h>

#include "sim/video/font.h"

namespace app {

namespace {

constexpr uint32_t MONO_GREEN = 0xAAAAAA, MONO_BRIGHT = 0xFFFFFF;

void put(Picture& p, int x, int y, uint32_t rgb) {
    // There is no bounds check: x and y must lie inside the picture, and rgb must already have its
    // full size.
    uint8_t* at = &p.rgb[(size_t(y) * p.width + x) * 3];
    at[0] = uint8_t(rgb >> 16);
    at[1] = uint8_t(rgb >> 8);
    at[2] = uint8_t(rgb);
}

// Foreground and background of an attribute; `underline` for monochrome's underline.
void cell_colours(const Screen& s, uint8_t attr, uint32_t& fg, uint32_t& bg, bool& underline) {
    underline = false;
    if (!s.mono) {
        fg = pc_colour(attr & 15);
        // With blinking on, bit 7 is no part of the colour: attribute 9Fh has background 1 then,
        // and background 9 with blinking off.
        bg = pc_colour((attr >> 4) & (s.blink ? 7 : 15));
        return;
    }
    int f = attr & 7, b = (attr >> 4) & 7;
    uint32_t lit = (attr & 0x08) ? MONO_BRIGHT : MONO_GREEN;
    if (b == 7 && f == 0) fg = 0, bg = MONO_GREEN;  // reverse video
    else if (f == 0) fg = 0, bg = 0;                // nothing shows
    else fg = lit, bg = 0;
    // 01h is underlined, and 09h is underlined and bright; 71h is not, as its background is 7.
    underline = f == 1 && b == 0;
}

void draw_text(const Screen& s, Picture& p) {
    int font_height = s.rows <= 25 ? 16 : 8;
    int scale = s.columns <= 40 ? 2 : 1;
    const uint8_t* font = sim::rom_font(font_height);
    p.width = s.columns * 8 * scale;
    p.height = s.rows * font_height;
    p.rgb.assign(size_t(p.width) * p.height * 3, 0);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            size_t i = size_t(r) * s.columns + c;
            uint32_t fg = 0, bg = 0;
            bool underline = false;
            cell_colours(s, s.attrs[i], fg, bg, underline);
            const uint8_t* glyph = font + size_t(s.chars[i]) * font_height;
            for (int y = 0; y < font_height; ++y) {
                // The underline replaces the glyph's last row with a solid one.
                uint8_t bits = (underline && y == font_height - 1) ? 0xFF : glyph[y];
                // At scale 2, x 0 and 1 both test bit 80h, so each font pixel is drawn twice.
                for (int x = 0; x < 8 * scale; ++x)
                    put(p, (c * 8) * scale + x, r * font_height + y, (bits & (0x80 >> (x / scale))) ? fg : bg);
            }
        }
    }
}

void draw_pixels(const Screen& s, Picture& p) {
    p.width = s.width;
    p.height = s.height;
    p.rgb.assign(size_t(p.width) * p.height * 3, 0);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) put(p, x, y, s.pixels[size_t(y) * s.width + x]);
}

}  // namespace

Picture draw_screen(const Screen& s) {
    Picture p;
    if (s.graphics) draw_pixels(s, p);
    else draw_text(s, p);
    return p;
}

std::string write_png(const Picture& p, const std::string& path) {
    // A Picture that was not drawn yet is 0x0 and is refused here, before libpng sees it.
    if (p.width <= 0 || p.height <= 0) return "the screen shows nothing to take a picture of";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.width);
    image.height = png_uint_32(p.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, p.rgb.data(), png_int_32(p.width * 3), nullptr))
        return "cannot write " + path + ": " + image.message;
    return {};
}

}  // namespace app
