// INT 10h: the BIOS video services, answering as a VGA BIOS. Calls the
// adapter does not know, and pages, cells or pixels it does not have, leave
// the screen and the registers alone.
#include "sim/video/bios_video.h"
#include "sim/video/font.h"

namespace sim {

namespace {

using K = VideoKind;

Video& video_of(Machine& m) { return *m.video; }

void set_cursor_shape(Machine& m, pc::Regs& r) {
    set_bda16(m, pc::BDA_CURSOR_SHAPE, r.cx);
    program_crtc_cursor(m);
}

// The BIOS keeps eight cursors; a page number past them is ignored.
void set_cursor_position(Machine& m, pc::Regs& r) {
    if (r.bh() < 8) set_cursor_of(m, r.bh(), CellPos{r.dh(), r.dl()});
}

void get_cursor(Machine& m, pc::Regs& r) {
    if (r.bh() >= 8) return;
    CellPos p = cursor_of(m, r.bh());
    r.dx = pc::word(p.row, p.col);
    r.cx = bda16(m, pc::BDA_CURSOR_SHAPE);
}

void select_page(Machine& m, pc::Regs& r) {
    const VideoMode& mode = video_of(m).mode;
    uint8_t page = r.al();
    if (page >= mode.pages) return;
    uint16_t start = uint16_t(page * mode.page_size);
    set_bda8(m, pc::BDA_VIDEO_PAGE, page);
    set_bda16(m, pc::BDA_VIDEO_PAGE_START, start);
    program_crtc_start(m, mode.kind == K::Text ? uint16_t(start / 2) : start);
    program_crtc_cursor(m);
}

void scroll(Machine& m, pc::Regs& r, bool up) {
    scroll_window(m, active_page(m), up, r.al(), r.bh(), CellPos{r.ch(), r.cl()}, CellPos{r.dh(), r.dl()});
}

void read_char_attr(Machine& m, pc::Regs& r) {
    const VideoMode& mode = video_of(m).mode;
    int page = page_for_call(mode, r.bh());
    if (page < 0) return;
    CellPos at = cursor_of(m, uint8_t(page));
    if (!on_screen(mode, at)) return;
    r.ax = read_char(m, uint8_t(page), at);
}

void write_char(Machine& m, pc::Regs& r, bool keep_attr) {
    const VideoMode& mode = video_of(m).mode;
    int page = page_for_call(mode, r.bh());
    if (page < 0) return;
    write_chars(m, uint8_t(page), cursor_of(m, uint8_t(page)), r.al(), r.bl(), r.cx, keep_attr && mode.kind == K::Text);
}

// 0Bh: the CGA palette. BH 0 sets the background (border in text modes) and
// intensity, BH 1 chooses palette 0 or 1 of mode 4.
void set_cga_palette(Machine& m, pc::Regs& r) {
    Video& v = video_of(m);
    if (r.bh() == 0) v.cga_palette = uint8_t((v.cga_palette & 0xE0) | (r.bl() & 0x1F));
    else if (r.bh() == 1) v.cga_palette = uint8_t((v.cga_palette & ~0x20) | ((r.bl() & 1) << 5));
    else return;
    set_bda8(m, BDA_CGA_PALETTE, v.cga_palette);
}

void teletype(Machine& m, pc::Regs& r) {
    // The teletype writes on the active page whatever BH holds, as the PC BIOS does.
    bool graphics = is_graphics(video_of(m).mode);
    teletype_char(m, active_page(m), r.al(), r.bl(), graphics);
}

void get_mode(Machine& m, pc::Regs& r) {
    r.set_al(uint8_t(bda8(m, pc::BDA_VIDEO_MODE) | (bda8(m, BDA_VIDEO_CONTROL) & 0x80)));
    r.set_ah(video_of(m).mode.columns);
    r.set_bh(active_page(m));
}

// 10h: palette registers and the colour table (DAC).
void palette(Machine& m, pc::Regs& r) {
    VgaRegisters& regs = video_of(m).regs;
    uint32_t table = pc::linear(pc::FarPtr{r.dx, r.es});
    switch (r.al()) {
        case 0x00:
            if (r.bl() < 16) regs.attr[r.bl()] = r.bh();
            break;
        case 0x01: regs.attr[ATTR_OVERSCAN] = r.bh(); break;
        case 0x02:
            for (int i = 0; i < 16; ++i) regs.attr[i] = m.mem.read8(table + i);
            regs.attr[ATTR_OVERSCAN] = m.mem.read8(table + 16);
            break;
        case 0x03:
            if (r.bl() == 0) regs.attr[ATTR_MODE_CONTROL] &= uint8_t(~0x08);
            else if (r.bl() == 1) regs.attr[ATTR_MODE_CONTROL] |= 0x08;
            break;
        case 0x07:
            if (r.bl() < 16) r.set_bh(regs.attr[r.bl()]);
            break;
        case 0x08: r.set_bh(regs.attr[ATTR_OVERSCAN]); break;
        case 0x09:
            for (int i = 0; i < 16; ++i) m.mem.write8(table + i, regs.attr[i]);
            m.mem.write8(table + 16, regs.attr[ATTR_OVERSCAN]);
            break;
        case 0x10:
            regs.dac[r.bl()][0] = uint8_t(r.dh() & 0x3F);
            regs.dac[r.bl()][1] = uint8_t(r.ch() & 0x3F);
            regs.dac[r.bl()][2] = uint8_t(r.cl() & 0x3F);
            break;
        case 0x12:
            for (uint32_t i = 0; i < r.cx && r.bx + i < 256; ++i) {
                for (int c = 0; c < 3; ++c) regs.dac[r.bx + i][c] = uint8_t(m.mem.read8(table + 3 * i + c) & 0x3F);
            }
            break;
        case 0x15:
            r.set_dh(regs.dac[r.bl()][0]);
            r.set_ch(regs.dac[r.bl()][1]);
            r.set_cl(regs.dac[r.bl()][2]);
            break;
        case 0x17:
            for (uint32_t i = 0; i < r.cx && r.bx + i < 256; ++i) {
                for (int c = 0; c < 3; ++c) m.mem.write8(table + 3 * i + c, regs.dac[r.bx + i][c]);
            }
            break;
        default: break;
    }
}

// 1130h: where a font is, the character height and the rows on the screen.
void font_information(Machine& m, pc::Regs& r) {
    const Video& v = video_of(m);
    pc::FarPtr font;
    switch (r.bh()) {
        case 0: font = m.vector(0x1F); break;
        case 1: font = m.vector(0x43); break;
        case 2: font = v.font14; break;
        case 3: font = v.font8; break;
        case 4: font = pc::FarPtr{uint16_t(v.font8.off + 0x400), v.font8.seg}; break;
        case 6: font = v.font16; break;
        case 5:
        case 7: font = v.alt9; break;
        default: return;
    }
    r.es = font.seg;
    r.bp = font.off;
    r.cx = bda16(m, pc::BDA_CHAR_HEIGHT);
    r.set_dl(bda8(m, pc::BDA_VIDEO_ROWS));
}

// 12h: alternate functions. BL 10h reports the adapter; the scan-line,
// palette-loading and similar switches are acknowledged and kept as they are.
void alternate_select(Machine& m, pc::Regs& r) {
    if (r.bl() == 0x10) {
        r.set_bh(video_of(m).mode.number == 7 ? 1 : 0);  // colour or monochrome addressing
        r.set_bl(0x03);                                   // 256 KB
        r.set_ch(0x00);                                   // feature bits
        r.set_cl(bda8(m, BDA_VIDEO_SWITCHES) & 0x0F);
    } else if (r.bl() >= 0x30 && r.bl() <= 0x36) {
        r.set_al(0x12);
    }
}

// 13h: write a string from ES:BP at DH/DL of page BH. AL bit 0 leaves the
// cursor after the string, bit 1 takes character/attribute pairs.
void write_string(Machine& m, pc::Regs& r) {
    uint8_t how = r.al();
    if (how > 3) return;
    const VideoMode& mode = video_of(m).mode;
    int page = page_for_call(mode, r.bh());
    if (page < 0) return;
    CellPos saved = cursor_of(m, uint8_t(page));
    set_cursor_of(m, uint8_t(page), CellPos{r.dh(), r.dl()});
    uint32_t s = pc::linear(pc::FarPtr{r.bp, r.es});
    bool pairs = how & 2;
    for (uint32_t i = 0; i < r.cx; ++i) {
        uint8_t ch = m.mem.read8(s + (pairs ? 2 * i : i));
        uint8_t attr = pairs ? m.mem.read8(s + 2 * i + 1) : r.bl();
        teletype_char(m, uint8_t(page), ch, attr, true);
    }
    if (!(how & 1)) set_cursor_of(m, uint8_t(page), saved);
}

void display_combination(pc::Regs& r) {
    if (r.al() == 0x00) {
        r.set_al(0x1A);
        r.bx = 0x0008;  // VGA with an analog colour display, no second display
    } else if (r.al() == 0x01) {
        r.set_al(0x1A);
    }
}

}  // namespace

void int10(pc::Regs& r) {
    Machine& m = Machine::current();
    switch (r.ah()) {
        case 0x00: video_set_mode(m, r.al()); break;
        case 0x01: set_cursor_shape(m, r); break;
        case 0x02: set_cursor_position(m, r); break;
        case 0x03: get_cursor(m, r); break;
        case 0x04: r.set_ah(0); break;  // light pen not triggered
        case 0x05: select_page(m, r); break;
        case 0x06: scroll(m, r, true); break;
        case 0x07: scroll(m, r, false); break;
        case 0x08: read_char_attr(m, r); break;
        case 0x09: write_char(m, r, false); break;
        case 0x0A: write_char(m, r, true); break;
        case 0x0B: set_cga_palette(m, r); break;
        case 0x0C: video_write_pixel(m, r.bh(), r.cx, r.dx, r.al()); break;
        case 0x0D: {
            int colour = video_read_pixel(m, r.bh(), r.cx, r.dx);
            if (colour >= 0) r.set_al(uint8_t(colour));
            break;
        }
        case 0x0E: teletype(m, r); break;
        case 0x0F: get_mode(m, r); break;
        case 0x10: palette(m, r); break;
        case 0x11:
            if (r.al() == 0x30) font_information(m, r);
            break;
        case 0x12: alternate_select(m, r); break;
        case 0x13: write_string(m, r); break;
        case 0x1A: display_combination(r); break;
        default: break;
    }
}

}  // namespace sim
