// The adapter's modes and the mode set (INT 10h 00h).

#include "sim/video/bios_video.h"
#include "sim/video/font.h"

namespace sim {

namespace {

using K = VideoKind;

// Page is the byte distance between pages, per plane in planar modes, and times pages it stays
// within 64 KB. Rows times character height gives the pixel height, as 25 * 14 = 350 in mode 10h.
// Text modes leave the pixel sizes 0, which makes the pixel routines reject them.
constexpr VideoMode MODES[] = {
    // mode  kind          cols rows ch  width height seg     page    pages row bytes
    {0x00, K::Text,      40, 25, 16, 0,   0,   0xB800, 0x0800, 8, 0},
    {0x01, K::Text,      40, 25, 16, 0,   0,   0xB800, 0x0800, 8, 0},
    {0x02, K::Text,      80, 25, 16, 0,   0,   0xB800, 0x1000, 8, 0},
    {0x03, K::Text,      80, 25, 16, 0,   0,   0xB800, 0x1000, 8, 0},
    {0x04, K::Cga4,      40, 25, 8,  320, 200, 0xB800, 0x4000, 1, 80},
    {0x05, K::Cga4,      40, 25, 8,  320, 200, 0xB800, 0x4000, 1, 80},
    {0x06, K::Cga2,      80, 25, 8,  640, 200, 0xB800, 0x4000, 1, 80},
    {0x07, K::Text,      80, 25, 16, 0,   0,   0xB000, 0x1000, 8, 0},
    {0x0D, K::Planar,    40, 25, 8,  320, 200, 0xA000, 0x2000, 8, 40},
    {0x0E, K::Planar,    80, 25, 8,  640, 200, 0xA000, 0x4000, 4, 80},
    {0x10, K::Planar,    80, 25, 14, 640, 350, 0xA000, 0x8000, 2, 80},
    {0x12, K::Planar,    80, 30, 16, 640, 480, 0xA000, 0xA000, 1, 80},
    {0x13, K::Linear256, 40, 25, 8,  320, 200, 0xA000, 0xFA00, 1, 320},
};

// The CGA mode-control byte (3D8h) the BIOS notes at 0465h for each mode.
uint8_t crt_mode_control(uint8_t mode) {
    // Indexed by mode number; the test below keeps modes from 08h up from reading past the end.
    constexpr uint8_t VALUES[8] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29};
    return mode < 8 ? VALUES[mode] : 0x29;
}

// Video memory is 32 KB at B800h and B000h (text and CGA) and the planes or
// 64 KB at A000h.
void clear_memory(Machine& m, const VideoMode& mode) {
    uint32_t base = uint32_t(mode.segment) << 4;
    switch (mode.kind) {
        case K::Text:
            // The word is stored low byte first: 20h, a space, then attribute 07h. The loop covers
            // all 32 KB and so clears every page, not just the first.
            for (uint32_t i = 0; i < 0x8000; i += 2) m.mem.write16(base + i, 0x0720);
            break;
        case K::Cga4:
        case K::Cga2:
            for (uint32_t i = 0; i < 0x8000; ++i) m.mem.write8(base + i, 0);
            break;
        case K::Planar:
            // The planes are cleared directly, so this does not depend on the A000h window being
            // mapped yet.
            for (auto& plane : m.video->planes) plane.fill(0);
            break;
        case K::Linear256:
            for (uint32_t i = 0; i < 0x10000; ++i) m.mem.write8(base + i, 0);
            break;
    }
}

// Brings the BIOS data area in line with the new mode: page 0 active, and all eight cursors home
// even if the mode has fewer pages. INT 10h calls read these values back, so they have to agree
// with v.mode.
void write_mode_bda(Machine& m, const VideoMode& mode, bool kept_memory) {
    set_bda8(m, pc::BDA_VIDEO_MODE, mode.number);
    set_bda16(m, pc::BDA_VIDEO_COLUMNS, mode.columns);
    set_bda16(m, pc::BDA_VIDEO_PAGE_SIZE, mode.page_size);
    set_bda16(m, pc::BDA_VIDEO_PAGE_START, 0);
    for (int page = 0; page < 8; ++page) set_bda16(m, uint16_t(pc::BDA_CURSOR_POS + 2 * page), 0);
    set_bda16(m, pc::BDA_CURSOR_SHAPE, mode.number == 7 ? 0x0B0C : 0x0607);
    set_bda8(m, pc::BDA_VIDEO_PAGE, 0);
    set_bda16(m, pc::BDA_CRTC_PORT, mode.number == 7 ? 0x3B4 : 0x3D4);
    set_bda8(m, BDA_CRT_MODE_CONTROL, crt_mode_control(mode.number));
    set_bda8(m, BDA_CGA_PALETTE, mode.number == 6 ? 0x3F : 0x30);
    set_bda8(m, pc::BDA_VIDEO_ROWS, uint8_t(mode.rows - 1));
    set_bda16(m, pc::BDA_CHAR_HEIGHT, mode.char_height);
    uint8_t control = bda8(m, BDA_VIDEO_CONTROL);
    // Bit 7 records that memory was kept; INT 10h 0Fh returns it in bit 7 of AL.
    set_bda8(m, BDA_VIDEO_CONTROL, uint8_t(kept_memory ? control | 0x80 : control & 0x7F));
    // Equipment bits 4-5: 11b a monochrome display, 10b 80-column colour.
    uint16_t equipment = bda16(m, BDA_EQUIPMENT);
    set_bda16(m, BDA_EQUIPMENT, uint16_t((equipment & ~0x30) | (mode.number == 7 ? 0x30 : 0x20)));
}

// Planar modes route accesses in this address range to the window functions; other modes get an
// empty window, which removes the routing of an earlier planar mode. The callbacks hold a
// reference to m, so the machine must stay at its address while they are set.
void map_planar_window(Machine& m, bool planar) {
    if (!planar) {
        m.window = MemoryWindow{};
        return;
    }
    m.window.begin = PLANAR_WINDOW;
    m.window.end = PLANAR_WINDOW + PLANE_SIZE;
    m.window.read = [&m](uint32_t a) { return video_window_read(m, a); };
    m.window.write = [&m](uint32_t a, uint8_t v) { video_window_write(m, a, v); };
}

}  // namespace

// The number must come without the keep-memory bit. The pointer leads into the static table and
// stays valid; an unknown mode gives null.
const VideoMode* find_video_mode(uint8_t number) {
    for (const VideoMode& mode : MODES) {
        if (mode.number == number) return &mode;
    }
    return nullptr;
}

// Bit 7 of AL keeps the video memory: 93h sets mode 13h without clearing. An unknown mode returns
// false before anything is changed.
bool video_set_mode(Machine& m, uint8_t al) {
    const VideoMode* mode = find_video_mode(uint8_t(al & 0x7F));
    if (!mode) return false;
    Video& v = *m.video;
    bool keep = (al & 0x80) != 0;
    v.mode = *mode;
    // The same values as write_mode_bda stores, so the adapter's copy and the BIOS data area start
    // out equal.
    v.cga_palette = mode->number == 6 ? 0x3F : 0x30;
    reset_vga_registers(v);
    if (!keep) clear_memory(m, *mode);
    write_mode_bda(m, *mode, keep);
    map_planar_window(m, mode->kind == K::Planar);
    // Graphics modes draw characters with the font INT 43h names.
    m.set_vector(0x43, font_for_height(v, is_graphics(*mode) ? mode->char_height : 8));
    // Start address 0 matches the page 0 just noted in the BIOS data area.
    program_crtc_start(m, 0);
    program_crtc_cursor(m);
    return true;
}

}  // namespace sim
