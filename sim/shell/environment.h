// The shell's environment block: the strings SET and PATH change and every
// program the shell starts inherits.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::shell {

// Moves the environment the shell was given into a block of its own with room
// to grow, as COMMAND.COM does. Returns 0 or a DOS error.
int take_own_environment(uint16_t bytes);
std::vector<std::string> environment_strings();
// The value of NAME (compared as written, DOS names are upper case); false when unset.
bool environment_get(std::string_view name, std::string& value);
// Sets NAME=value, or removes NAME when value is empty. False when the block is full.
bool environment_set(std::string_view name, std::string_view value);

}  // namespace sim::shell
