// The VGA's registers behind their ports, and the CPU's path to the planes
// through the graphics controller.
#include "sim/video/bios_video.h"

namespace sim {

namespace {

// ---- timing of the input status register: 70 frames a second of 449 lines;
// the vertical retrace takes the first two lines of a frame, the horizontal
// blank the last fifth of a line.
constexpr Clock FRAME = CLOCKS_PER_SECOND / 70;
// Both divisions drop their remainders, so 449 lines can end a few clocks before the frame does;
// those clocks count as the start of one more line.
constexpr Clock LINE = FRAME / 449;

// The status is worked out from the clock at each read, with no stored beam position, so a polling
// loop sees it change only as m.now() advances. During the two retrace lines the result stays 09h,
// since bit 0 covers both kinds of blanking.
uint8_t input_status(Machine& m) {
    Video& v = *m.video;
    v.regs.attr_expect_data = false;  // reading it resets the attribute flip-flop
    Clock in_frame = m.now() % FRAME;
    bool vertical = in_frame < 2 * LINE;
    bool horizontal = in_frame % LINE >= LINE * 4 / 5;
    return uint8_t((vertical ? 0x08 : 0) | (vertical || horizontal ? 0x01 : 0));
}

// ---- the default colours: the 64 EGA colours (rgbRGB bits) and, for mode
// 13h, sixteen CGA colours, sixteen greys and a colour wheel.
void load_ega_dac(VgaRegisters& r) {
    for (int i = 0; i < 64; ++i) {
        // Each colour has a strong bit worth 42 and a weak bit worth 21, so both together reach
        // the 6-bit maximum of 63. Colour 14h sets bits 4 and 2: red gets 42 from bit 2, green 21
        // from bit 4 and blue 0, which is brown.
        auto level = [i](int hi_bit, int lo_bit) {
            return uint8_t(((i >> hi_bit) & 1) * 0x2A + ((i >> lo_bit) & 1) * 0x15);
        };
        r.dac[i][0] = level(2, 5);
        r.dac[i][1] = level(1, 4);
        r.dac[i][2] = level(0, 3);
    }
    // Clearing the rest keeps colours of an earlier 256-colour mode from lingering here.
    for (int i = 64; i < 256; ++i) r.dac[i][0] = r.dac[i][1] = r.dac[i][2] = 0;
}

void load_256_dac(VgaRegisters& r) {
    constexpr uint8_t CGA[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 3; ++c) r.dac[i][c] = CGA[i][c];
        uint8_t grey = uint8_t(i * 63 / 15);
        r.dac[16 + i][0] = r.dac[16 + i][1] = r.dac[16 + i][2] = grey;
    }
    // 24 hues at nine strengths; the last eight entries stay black.
    for (int i = 32; i < 248; ++i) {
        // Each block of 24 entries is one turn of the wheel, 7 weaker than the block before, from
        // 63 down to 7. Entry 58 has hue 2 and strength 56, so its ramp is 2 * 56 / 4 = 28 and
        // sector 0 makes it (56, 28, 0).
        int hue = (i - 32) % 24, strength = 63 - ((i - 32) / 24) * 7;
        int ramp = (hue % 4) * strength / 4;
        // Within a sector one component stays at full strength while another rises or falls. The
        // falling one starts at full strength, so each sector begins at the colour the one before
        // was heading for.
        int up = ramp, down = strength - ramp;
        int sector = hue / 4;
        uint8_t rgb[3];
        switch (sector) {
            case 0: rgb[0] = uint8_t(strength), rgb[1] = uint8_t(up), rgb[2] = 0; break;
            case 1: rgb[0] = uint8_t(down), rgb[1] = uint8_t(strength), rgb[2] = 0; break;
            case 2: rgb[0] = 0, rgb[1] = uint8_t(strength), rgb[2] = uint8_t(up); break;
            case 3: rgb[0] = 0, rgb[1] = uint8_t(down), rgb[2] = uint8_t(strength); break;
            case 4: rgb[0] = uint8_t(up), rgb[1] = 0, rgb[2] = uint8_t(strength); break;
            default: rgb[0] = uint8_t(strength), rgb[1] = 0, rgb[2] = uint8_t(down); break;
        }
        for (int c = 0; c < 3; ++c) r.dac[i][c] = rgb[c];
    }
    for (int i = 248; i < 256; ++i) r.dac[i][0] = r.dac[i][1] = r.dac[i][2] = 0;
}

// One port takes index and data in turn. Data for an index past the register array is dropped but
// still flips the state, so the alternation holds; reading the input status makes the next write
// an index again.
void write_attr(Video& v, uint8_t value) {
    VgaRegisters& r = v.regs;
    if (!r.attr_expect_data) {
        r.attr_index = uint8_t(value & 0x3F);
    } else if ((r.attr_index & 0x1F) < sizeof r.attr) {
        r.attr[r.attr_index & 0x1F] = value;
    }
    r.attr_expect_data = !r.attr_expect_data;
}

uint8_t read_dac(VgaRegisters& r) {
    uint8_t v = r.dac[r.dac_read_index][r.dac_component];
    // After blue the index moves on by itself, so a program can read the whole table in a row;
    // being 8 bits wide, it wraps from 255 to 0. Reads and writes share the component counter but
    // keep separate indexes.
    if (++r.dac_component == 3) r.dac_component = 0, ++r.dac_read_index;
    return v;
}

void write_dac(VgaRegisters& r, uint8_t value) {
    r.dac[r.dac_write_index][r.dac_component] = uint8_t(value & 0x3F);
    if (++r.dac_component == 3) r.dac_component = 0, ++r.dac_write_index;
}

// An index register and the data register of a file of `N` registers.
template <size_t N>
void map_indexed(Machine& m, uint16_t index_port, uint8_t& index, uint8_t (&file)[N]) {
    // The handlers keep references to the index and the array, so the registers must stay at the
    // same address for as long as the ports are mapped.
    m.map_port(index_port, PortHandler{[&index] { return index; }, [&index](uint8_t v) { index = v; }});
    m.map_port(uint16_t(index_port + 1),
               PortHandler{[&index, &file] { return index < N ? file[index] : uint8_t(0xFF); },
                           [&index, &file](uint8_t v) {
                               // The index register accepts any value; the bound is checked here
                               // instead. With the five sequencer registers, index 7 reads FFh and
                               // writes to it vanish.
                               if (index < N) file[index] = v;
                           }});
}

// Bits pushed out on the right come back on the left: 81h rotated by 1 gives C0h. The count must
// lie between 0 and 7.
uint8_t rotate_right(uint8_t v, int n) { return n ? uint8_t((v >> n) | (v << (8 - n))) : v; }

uint8_t apply_function(uint8_t data, uint8_t latch, int function) {
    switch (function) {
        case 1: return uint8_t(data & latch);
        case 2: return uint8_t(data | latch);
        case 3: return uint8_t(data ^ latch);
        default: return data;
    }
}

}  // namespace

// The values depend on v.mode, so the new mode must be stored before this runs. CRTC registers,
// latches and port indexes keep what they held.
void reset_vga_registers(Video& v) {
    VgaRegisters& r = v.regs;
    const VideoMode& mode = v.mode;
    r.seq[SEQ_MAP_MASK] = 0x0F;
    r.seq[4] = mode.kind == VideoKind::Linear256 ? 0x0E : 0x06;
    uint8_t gc[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
    // These mode values leave the write mode bits (0 and 1) and the read mode bit (3) clear, so
    // the window functions below start in write mode 0 and read mode 0.
    if (mode.kind == VideoKind::Text) gc[GC_MODE] = 0x10, gc[GC_MISC] = mode.number == 7 ? 0x0A : 0x0E;
    if (mode.kind == VideoKind::Linear256) gc[GC_MODE] = 0x40;
    for (int i = 0; i < 9; ++i) r.gc[i] = gc[i];
    r.misc_output = mode.number == 7 ? 0x66 : 0x67;
    constexpr uint8_t EGA_PALETTE[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    // The palette maps 16 colours onto the 64 loaded by load_ega_dac: colour 6 goes to 14h, brown,
    // and colours 8 to 15 to 38h-3Fh, where all three weak bits are set. Mode 13h uses the
    // identity.
    for (int i = 0; i < 16; ++i) r.attr[i] = mode.kind == VideoKind::Linear256 ? uint8_t(i) : EGA_PALETTE[i];
    uint8_t control = 0x01;  // graphics
    // Both text values have bit 3 set, so video_blink_enabled reports blinking after a text mode
    // set; the graphics values have it clear.
    if (mode.kind == VideoKind::Text) control = mode.number == 7 ? 0x0E : 0x0C;
    if (mode.kind == VideoKind::Linear256) control = 0x41;
    r.attr[ATTR_MODE_CONTROL] = control;
    r.attr[ATTR_OVERSCAN] = 0;
    r.attr[0x12] = 0x0F;
    r.attr_expect_data = false;
    if (mode.kind == VideoKind::Linear256) load_256_dac(r);
    else load_ega_dac(r);
    r.pel_mask = 0xFF;
}

// m.video must exist before this call and must not be replaced afterwards, because the handlers
// hold references into it.
void install_vga_ports(Machine& m) {
    Video& v = *m.video;
    VgaRegisters& r = v.regs;
    m.map_port(0x3C0, PortHandler{[&r] { return r.attr_index; }, [&v](uint8_t x) { write_attr(v, x); }});
    m.map_port(0x3C1, PortHandler{[&r] { return (r.attr_index & 0x1F) < sizeof r.attr ? r.attr[r.attr_index & 0x1F]
                                                                                     : uint8_t(0xFF); },
                                  nullptr});
    m.map_port(0x3C2, PortHandler{nullptr, [&r](uint8_t x) { r.misc_output = x; }});
    m.map_port(0x3CC, PortHandler{[&r] { return r.misc_output; }, nullptr});
    map_indexed(m, 0x3C4, r.seq_index, r.seq);
    m.map_port(0x3C6, PortHandler{[&r] { return r.pel_mask; }, [&r](uint8_t x) { r.pel_mask = x; }});
    // Setting either DAC index restarts at red, so a triple left half done does not shift the
    // colours that follow.
    m.map_port(0x3C7, PortHandler{[] { return uint8_t(0x00); }, [&r](uint8_t x) {
                                      r.dac_read_index = x;
                                      r.dac_component = 0;
                                  }});
    m.map_port(0x3C8, PortHandler{[&r] { return r.dac_write_index; }, [&r](uint8_t x) {
                                      r.dac_write_index = x;
                                      r.dac_component = 0;
                                  }});
    m.map_port(0x3C9, PortHandler{[&r] { return read_dac(r); }, [&r](uint8_t x) { write_dac(r, x); }});
    map_indexed(m, 0x3CE, r.gc_index, r.gc);
    // The CRTC answers at 3D4h and, for monochrome programs, at 3B4h.
    map_indexed(m, 0x3D4, r.crtc_index, r.crtc);
    // Both port pairs share one index and one array, so a value written through one reads back
    // through the other.
    map_indexed(m, 0x3B4, r.crtc_index, r.crtc);
    m.map_port(0x3DA, PortHandler{[&m] { return input_status(m); }, nullptr});
    m.map_port(0x3BA, PortHandler{[&m] { return input_status(m); }, nullptr});
}

uint8_t video_window_read(Machine& m, uint32_t linear) {
    Video& v = *m.video;
    VgaRegisters& r = v.regs;
    uint16_t off = uint16_t(linear - PLANAR_WINDOW);
    // All four latches load whatever the read mode and the selected plane, because the next write
    // may merge with any of them.
    for (int p = 0; p < 4; ++p) r.latch[p] = v.planes[p][off];
    if (!(r.gc[GC_MODE] & 0x08)) return r.latch[r.gc[GC_READ_MAP] & 3];
    // Read mode 1: a bit is set where the pixel's colour equals the compare
    // colour in the planes that "colour don't care" selects.
    uint8_t care = uint8_t(r.gc[GC_COLOUR_DONT_CARE] & 0x0F);
    uint8_t result = 0xFF;
    for (int p = 0; p < 4; ++p) {
        if (!(care & (1 << p))) continue;
        uint8_t want = (r.gc[GC_COLOUR_COMPARE] >> p) & 1 ? 0xFF : 0x00;
        // The XOR leaves ones where the plane differs from the wanted bit, and those pixels drop
        // out of the result. With no plane selected, nothing drops out and the result is FFh.
        result = uint8_t(result & ~(r.latch[p] ^ want));
    }
    return result;
}

void video_window_write(Machine& m, uint32_t linear, uint8_t value) {
    Video& v = *m.video;
    VgaRegisters& r = v.regs;
    uint16_t off = uint16_t(linear - PLANAR_WINDOW);
    int write_mode = r.gc[GC_MODE] & 3;
    int function = (r.gc[GC_ROTATE] >> 3) & 3;
    uint8_t rotated = rotate_right(value, r.gc[GC_ROTATE] & 7);
    // Each enabled plane goes through the same steps: choose the data, combine it with the latch,
    // then merge under the bit mask.
    for (int p = 0; p < 4; ++p) {
        if (!(r.seq[SEQ_MAP_MASK] & (1 << p))) continue;
        uint8_t set_reset = (r.gc[GC_SET_RESET] >> p) & 1 ? 0xFF : 0x00;
        uint8_t mask = r.gc[GC_BIT_MASK];
        uint8_t data;
        switch (write_mode) {
            case 0: data = (r.gc[GC_ENABLE_SET_RESET] >> p) & 1 ? set_reset : rotated; break;
            // Write mode 1 copies the latches as they are, skipping function and bit mask, so one
            // read and one write move eight pixels in all four planes.
            case 1: v.planes[p][off] = r.latch[p]; continue;
            case 2: data = (value >> p) & 1 ? 0xFF : 0x00; break;
            // Write mode 3 takes its colour from set/reset without looking at the enable register;
            // the rotated CPU byte only narrows the bit mask.
            default: data = set_reset, mask = uint8_t(mask & rotated); break;
        }
        data = apply_function(data, r.latch[p], function);
        // Masked-out bits come from the latch, not from the byte now in the plane, so a program
        // must read the address first to preserve them. With mask 80h, data FFh and latch 0Fh the
        // result is 8Fh.
        v.planes[p][off] = uint8_t((data & mask) | (r.latch[p] & ~mask));
    }
}

uint8_t video_plane_byte(const Machine& m, int plane, uint16_t offset) {
    return m.video->planes[plane & 3][offset];
}

void set_video_plane_byte(Machine& m, int plane, uint16_t offset, uint8_t value) {
    m.video->planes[plane & 3][offset] = value;
}

uint16_t video_display_start(const Machine& m) {
    const VgaRegisters& r = m.video->regs;
    return uint16_t((r.crtc[CRTC_START_HIGH] << 8) | r.crtc[CRTC_START_LOW]);
}

bool video_blink_enabled(const Machine& m) { return (m.video->regs.attr[ATTR_MODE_CONTROL] & 0x08) != 0; }

void program_crtc_start(Machine& m, uint16_t start) {
    VgaRegisters& r = m.video->regs;
    r.crtc[CRTC_START_HIGH] = pc::hi(start);
    r.crtc[CRTC_START_LOW] = pc::lo(start);
}

// The BIOS's cursor shape speaks of an 8-line cell (14 in mode 7); the VGA
// scales it to the font's height, as its cursor emulation does.
void program_crtc_cursor(Machine& m) {
    Video& v = *m.video;
    VgaRegisters& r = v.regs;
    uint16_t shape = bda16(m, pc::BDA_CURSOR_SHAPE);
    uint8_t start = pc::hi(shape), end = pc::lo(shape);
    int cell = v.mode.number == 7 ? 14 : 8;
    int height = v.mode.char_height;
    auto scale = [&](uint8_t line) { return uint8_t((line & 0x1F) * height / cell); };
    // Bit 5 of the start hides the cursor, so it is carried over outside the scaling.
    r.crtc[CRTC_CURSOR_START] = uint8_t((start & 0x20) | (scale(start) & 0x1F));
    r.crtc[CRTC_CURSOR_END] = uint8_t(scale(end) & 0x1F);
    CellPos p = cursor_of(m, active_page(m));
    // The BIOS keeps the page start in bytes while the CRTC counts cells, hence the halving. Page
    // start 1000h, row 2, column 5 at 80 columns gives 2048 + 165 = 2213.
    uint16_t at = uint16_t(bda16(m, pc::BDA_VIDEO_PAGE_START) / 2 + p.row * v.mode.columns + p.col);
    r.crtc[CRTC_CURSOR_HIGH] = pc::hi(at);
    r.crtc[CRTC_CURSOR_LOW] = pc::lo(at);
}

}  // namespace sim
