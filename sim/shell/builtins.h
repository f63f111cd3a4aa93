// The shell's built-in commands. Each takes the rest of its command line.
#pragma once
#include <string_view>

namespace sim::shell {

using Builtin = void (*)(std::string_view tail);

Builtin find_builtin(std::string_view upper_name);
bool is_builtin(std::string_view upper_name);

// Files and directories (file_commands.cpp, dir_command.cpp, copy_command.cpp).
void cmd_cd(std::string_view tail);
void cmd_md(std::string_view tail);
void cmd_rd(std::string_view tail);
void cmd_dir(std::string_view tail);
void cmd_type(std::string_view tail);
void cmd_del(std::string_view tail);
void cmd_ren(std::string_view tail);
void cmd_copy(std::string_view tail);

// The environment, the screen and the shell itself (shell_commands.cpp).
void cmd_set(std::string_view tail);
void cmd_path(std::string_view tail);
void cmd_prompt(std::string_view tail);
void cmd_echo(std::string_view tail);
void cmd_cls(std::string_view tail);
void cmd_exit(std::string_view tail);
void cmd_rem(std::string_view tail);
void cmd_pause(std::string_view tail);

// Filters (filter_commands.cpp) and what the PC holds (info_commands.cpp).
void cmd_more(std::string_view tail);
void cmd_find(std::string_view tail);
void cmd_ver(std::string_view tail);
void cmd_help(std::string_view tail);
void cmd_mem(std::string_view tail);

// Batch control (batch_commands.cpp).
void cmd_if(std::string_view tail);
void cmd_goto(std::string_view tail);
void cmd_call(std::string_view tail);
void cmd_shift(std::string_view tail);

}  // namespace sim::shell
