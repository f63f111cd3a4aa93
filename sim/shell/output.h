// What the shell writes: through DOS handles, so that redirection applies.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sim::shell {

void out(std::string_view text);
void out_line(std::string_view text = {});
// Messages of the shell itself go to standard error, which stays on the console.
void error_line(std::string_view text);
// 1234567 -> "1,234,567".
std::string with_commas(uint32_t n);
std::string pad_right(std::string_view s, size_t width);
std::string pad_left(std::string_view s, size_t width);

// Output a screenful at a time: after each page of lines the prompt waits
// for a key (DIR /P, MORE). Long lines count as the screen rows they take.
class Pager {
public:
    Pager(bool paused, std::string_view prompt);
    // Writes the line; false once Ctrl+C or Ctrl+Break at the prompt ended the output.
    bool line(std::string_view text);
    bool stopped() const { return stopped_; }

private:
    bool paused_;
    std::string prompt_;
    unsigned page_, columns_, rows_ = 0;
    bool stopped_ = false;
};

}  // namespace sim::shell
