// Power-on of the video adapter: fonts in the video ROM, the INT 10h entry,
// the adapter's ports, and 80x25 colour text.
#include "sim/boot.h"
#include "sim/video/bios_video.h"
#include "sim/video/font.h"

namespace sim {

namespace {
constexpr uint16_t VIDEO_BIOS_SEG = 0xC000;
}

void install_video(Machine& m) {
    m.video = std::make_unique<Video>();
    Video& v = *m.video;
    install_fonts(m, v);
    m.set_vector(0x10, m.add_system_entry(VIDEO_BIOS_SEG, &int10));
    // INT 1Fh names the glyphs of characters 80h-FFh for the CGA graphics modes.
    m.set_vector(0x1F, pc::FarPtr{uint16_t(v.font8.off + 0x400), v.font8.seg});
    set_bda8(m, BDA_VIDEO_CONTROL, 0x60);   // 256 KB, colour display active
    set_bda8(m, BDA_VIDEO_SWITCHES, 0x09);  // switch settings of a colour display
    set_bda8(m, BDA_VGA_FLAGS, 0x11);       // VGA, 400-line text
    set_bda8(m, BDA_DCC_INDEX, 0x0B);
    install_vga_ports(m);
    video_set_mode(m, 0x03);
}

}  // namespace sim
