#include "sim/shell/output.h"

#include "pc/dos.h"

namespace sim::shell {

namespace {
void write_all(uint16_t handle, std::string_view text) {
    while (!text.empty()) {
        uint16_t chunk = text.size() > 1024 ? 1024 : uint16_t(text.size());
        uint16_t done = 0;
        if (pc::dos_write(handle, text.data(), chunk, done) != 0 || done == 0) return;
        text.remove_prefix(done);
    }
}
}  // namespace

void out(std::string_view text) { write_all(pc::STDOUT, text); }

void out_line(std::string_view text) {
    out(text);
    out("\r\n");
}

void error_line(std::string_view text) {
    write_all(pc::STDERR, text);
    write_all(pc::STDERR, "\r\n");
}

std::string with_commas(uint32_t n) {
    std::string digits = std::to_string(n), result;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) result += ',';
        result += digits[i];
    }
    return result;
}

std::string pad_right(std::string_view s, size_t width) {
    std::string r(s);
    if (r.size() < width) r.append(width - r.size(), ' ');
    return r;
}

std::string pad_left(std::string_view s, size_t width) {
    std::string r(s);
    if (r.size() < width) r.insert(0, width - r.size(), ' ');
    return r;
}

}  // namespace sim::shell
