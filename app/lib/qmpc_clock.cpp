/*
 * Gives the virtual PC its starting date and time: a given text is refused when it does not fit,
 * while a host year outside 1980 to 2099 is moved to the nearest date in that span.
 */
#include "app/lib/qmpc_clock.h"

#include <ctime>

namespace app {

namespace {

bool digits(std::string_view s, int& value) {
    if (s.empty()) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        // There is no overflow test here; parse_clock passes four digits at most.
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<sim::DosDateTime> parse_clock(std::string_view text) {
    // 0123456789012345
    // YYYY-MM-DDTHH:MM
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':')
        return std::nullopt;
    sim::DosDateTime t;
    if (!digits(text.substr(0, 4), t.year) || !digits(text.substr(5, 2), t.month) ||
        !digits(text.substr(8, 2), t.day) || !digits(text.substr(11, 2), t.hour) ||
        !digits(text.substr(14, 2), t.minute))
        return std::nullopt;
    if (!sim::valid_date_time(t)) return std::nullopt;
    return t;
}

sim::DosDateTime host_clock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    sim::DosDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
    // Only the date is moved; the time of day stays the host's.
    if (t.year < 1980) return sim::DosDateTime{1980, 1, 1, t.hour, t.minute};
    if (t.year > 2099) return sim::DosDateTime{2099, 12, 31, t.hour, t.minute};
    return t;
}

}  // namespace app
