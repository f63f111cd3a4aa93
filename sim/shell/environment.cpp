/*
 * Reads and rewrites the DOS environment block that the running program's PSP points to. Nothing
 * is cached: each call finds the segment again and unpacks the block into a list of "NAME=value"
 * strings, and a change writes the whole list back. Calling take_own_environment first gives later
 * changes a block of the requested size to grow in.
 */
#include "sim/shell/environment.h"

#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/program.h"

namespace sim::shell {

namespace {

uint16_t environment_segment() { return pc::peekw(pc::dos_get_psp(), pc::PSP_ENVIRONMENT); }

// Room in the block: the size its memory block header gives.
uint16_t environment_capacity(uint16_t env) {
    // The header lies one paragraph below the block, with the size in paragraphs at offset 3: 20
    // there means 320 bytes.
    uint32_t bytes = uint32_t(pc::peekw(uint16_t(env - 1), 3)) * 16;
    return bytes > 0x8000 ? 0x8000 : uint16_t(bytes);
}

std::vector<std::string> read_strings(uint16_t env) {
    std::vector<std::string> vars;
    if (env == 0) return vars;
    uint16_t cap = environment_capacity(env);
    uint16_t off = 0;
    while (off < cap && pc::peekb(env, off) != 0) {
        std::string s;
        while (off < cap && pc::peekb(env, off) != 0) s += char(pc::peekb(env, off++));
        ++off;
        vars.push_back(s);
    }
    return vars;
}

bool write_strings(uint16_t env, const std::vector<std::string>& vars) {
    // The 1 is for the zero that ends the list: "A=1" and "B=2" need 1 + 4 + 4 = 9 bytes. Checking
    // before the first write leaves the old contents whole on failure.
    size_t need = 1;
    for (const auto& v : vars) need += v.size() + 1;
    if (need > environment_capacity(env)) return false;
    uint16_t off = 0;
    for (const auto& v : vars) {
        for (char c : v) pc::pokeb(env, off++, uint8_t(c));
        pc::pokeb(env, off++, 0);
    }
    pc::pokeb(env, off, 0);
    return true;
}

bool name_matches(const std::string& var, std::string_view name) {
    // The '=' must follow directly, so PATH doesn't match "PATHX=1".
    return var.size() > name.size() && var[name.size()] == '=' && std::string_view(var).substr(0, name.size()) == name;
}

}  // namespace

int take_own_environment(uint16_t bytes) {
    uint16_t old_env = environment_segment();
    std::vector<std::string> vars = read_strings(old_env);
    uint16_t seg = 0, largest = 0;
    if (int err = pc::dos_allocate(uint16_t((bytes + 15) / 16), seg, largest)) return err;
    // Makes the new block a valid empty list, because write_strings touches nothing when the
    // strings don't fit.
    pc::pokeb(seg, 0, 0);
    pc::pokeb(seg, 1, 0);
    write_strings(seg, vars);
    pc::pokew(pc::dos_get_psp(), pc::PSP_ENVIRONMENT, seg);
    // Freed last, when the strings are copied and the PSP no longer points here.
    if (old_env) pc::dos_free(old_env);
    return 0;
}

std::vector<std::string> environment_strings() { return read_strings(environment_segment()); }

bool environment_get(std::string_view name, std::string& value) {
    for (const auto& v : environment_strings()) {
        if (name_matches(v, name)) {
            value = v.substr(name.size() + 1);
            return true;
        }
    }
    return false;
}

bool environment_set(std::string_view name, std::string_view value) {
    std::vector<std::string> vars = environment_strings();
    std::erase_if(vars, [name](const std::string& v) { return name_matches(v, name); });
    if (!value.empty()) vars.push_back(std::string(name) + "=" + std::string(value));
    return write_strings(environment_segment(), vars);
}

}  // namespace sim::shell
