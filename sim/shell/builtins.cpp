/*
 * Maps command names to the functions that carry them out, through one constant table searched
 * from the front. Names with the same meaning, such as MD and MKDIR, share a function.
 */
#include "sim/shell/builtins.h"

namespace sim::shell {

namespace {

struct Entry {
    std::string_view name;
    Builtin run;
};

constexpr Entry TABLE[] = {
    {"CALL", cmd_call},   {"CD", cmd_cd},         {"CHDIR", cmd_cd},   {"CLS", cmd_cls},     {"COPY", cmd_copy},
    {"DEL", cmd_del},     {"DIR", cmd_dir},       {"ECHO", cmd_echo},  {"ERASE", cmd_del},   {"EXIT", cmd_exit},
    {"FIND", cmd_find},   {"GOTO", cmd_goto},     {"HELP", cmd_help},  {"IF", cmd_if},       {"MD", cmd_md},
    {"MEM", cmd_mem},     {"MKDIR", cmd_md},      {"MORE", cmd_more},  {"PATH", cmd_path},   {"PAUSE", cmd_pause},
    {"PROMPT", cmd_prompt}, {"RD", cmd_rd},       {"REM", cmd_rem},    {"REN", cmd_ren},     {"RENAME", cmd_ren},
    {"RMDIR", cmd_rd},    {"SET", cmd_set},       {"SHIFT", cmd_shift}, {"TYPE", cmd_type},  {"VER", cmd_ver},
};

}  // namespace

// The comparison is exact, so the caller must pass the name in upper case; null means that it is
// no built-in command.
Builtin find_builtin(std::string_view upper_name) {
    for (const Entry& e : TABLE)
        if (e.name == upper_name) return e.run;
    return nullptr;
}

bool is_builtin(std::string_view upper_name) { return find_builtin(upper_name) != nullptr; }

}  // namespace sim::shell
