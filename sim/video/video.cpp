#include "sim/video/video.h"

#include "sim/boot.h"
#include "sim/machine.h"

namespace sim {
void install_video(Machine& m) { m.video = std::make_unique<Video>(); }
}  // namespace sim
