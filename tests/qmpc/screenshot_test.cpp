// Screenshots: the PNG file decodes to the screen's cells drawn with the
// adapter's font in the sixteen colours, or to the graphics mode's pixels.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>

#include "app/lib/qmpc_screenshot.h"
#include "sim/video/font.h"

namespace fs = std::filesystem;

namespace {

// A decoded picture, three bytes per pixel, rows from the top without padding. A width of 0 means
// that decoding failed. In at(), x and y must lie inside the picture; the result is packed as
// 0xRRGGBB, the form the expected colours use.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

Decoded decode(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return d;
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return d;
    // The size is filled in last, so a failure at either read step leaves it 0 and the tests'
    // width checks stop before any pixel is looked up.
    d.width = int(image.width);
    d.height = int(image.height);
    return d;
}

class Screenshot : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("qmpc-screenshot-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

app::Screen text_screen(int columns, int rows) {
    app::Screen s;
    s.columns = columns;
    s.rows = rows;
    s.chars.assign(size_t(columns) * rows, ' ');
    s.attrs.assign(size_t(columns) * rows, 0x07);
    return s;
}

// Every pixel of the cell is its glyph's bit in the foreground or background colour.
void expect_cell(const Decoded& d, const app::Screen& s, int row, int col, uint32_t fg, uint32_t bg) {
    // The cell size comes from the picture itself: 400 / 25 gives 16 lines, 344 / 43 gives 8, and
    // 640 / 40 gives 16 pixels across.
    int height = d.height / s.rows, width = d.width / s.columns;
    // A glyph takes one byte per line, so with 16 lines 'A' (65) starts at byte 1040 of the font.
    const uint8_t* glyph = sim::rom_font(height) + size_t(s.chars[size_t(row) * s.columns + col]) * height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Scales the pixel back to one of the glyph's eight columns, the leftmost being bit 7.
            // In a cell 16 wide, x = 2 and x = 3 both test 0x40, so each font column is drawn
            // twice.
            bool lit = glyph[y] & (0x80 >> (x * 8 / width));
            ASSERT_EQ(d.at(col * width + x, row * height + y), lit ? fg : bg) << "cell " << row << "," << col;
        }
}

TEST_F(Screenshot, TextCellsAreTheFontInTheSixteenColours) {
    app::Screen s = text_screen(80, 25);
    s.chars[0] = 'A';
    s.attrs[0] = 0x1E;  // yellow on blue
    s.chars[81] = 0xC9;  // a box corner
    s.attrs[81] = 0x4F;  // white on red
    s.chars[24 * 80 + 79] = 'z';
    s.attrs[24 * 80 + 79] = 0x9A;  // blinking light green on blue: drawn lit
    ASSERT_EQ(app::write_png(app::draw_screen(s), (dir / "text.png").string()), "");
    Decoded d = decode(dir / "text.png");
    ASSERT_EQ(d.width, 640);
    ASSERT_EQ(d.height, 400);
    expect_cell(d, s, 0, 0, 0xFFFF55, 0x0000AA);
    expect_cell(d, s, 1, 1, 0xFFFFFF, 0xAA0000);
    // In 0x9A the top bit is blink and not part of the background, so the background is colour 1,
    // plain blue, and not colour 9.
    expect_cell(d, s, 24, 79, 0x55FF55, 0x0000AA);
    expect_cell(d, s, 12, 40, 0xAAAAAA, 0x000000);
}

TEST_F(Screenshot, FortyColumnsAreDrawnTwiceAsWideAndFiftyRowsWithTheSmallFont) {
    struct Case {
        int columns, rows, width, height;
    } cases[] = {{40, 25, 640, 400}, {80, 50, 640, 400}, {80, 43, 640, 344}};
    for (const Case& c : cases) {
        app::Screen s = text_screen(c.columns, c.rows);
        s.chars[size_t(c.columns) + 1] = 'W';
        fs::path file = dir / (std::to_string(c.columns) + "x" + std::to_string(c.rows) + ".png");
        ASSERT_EQ(app::write_png(app::draw_screen(s), file.string()), "");
        Decoded d = decode(file);
        ASSERT_EQ(d.width, c.width);
        ASSERT_EQ(d.height, c.height);
        expect_cell(d, s, 1, 1, 0xAAAAAA, 0);
    }
}

TEST_F(Screenshot, GraphicsModesArePixelForPixel) {
    app::Screen s;
    s.graphics = true;
    s.width = 320;
    s.height = 200;
    // A grey ramp along x with y mixed into the green byte, so shifted or swapped rows and columns
    // show up. From x = 256 on the product passes 24 bits (256 gives 0x1010100), which is why the
    // comparison masks with 0xFFFFFF.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) s.pixels.push_back(uint32_t(x * 0x10101 ^ y << 8));
    ASSERT_EQ(app::write_png(app::draw_screen(s), (dir / "g.png").string()), "");
    Decoded d = decode(dir / "g.png");
    ASSERT_EQ(d.width, 320);
    ASSERT_EQ(d.height, 200);
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 3) ASSERT_EQ(d.at(x, y), s.pixels[size_t(y) * 320 + x] & 0xFFFFFF);
}

TEST_F(Screenshot, AFileThatCannotBeWrittenIsReported) {
    // The directories in this path were not created, so opening the file fails. write_png reports
    // this in its returned text, which is empty on success.
    std::string why = app::write_png(app::draw_screen(text_screen(80, 25)), (dir / "no" / "such" / "x.png").string());
    EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
}

}  // namespace
