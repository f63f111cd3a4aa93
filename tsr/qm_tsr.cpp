// QM_TSR's command line: "@s" (or "bye") installs the controller, "@e"
// removes the resident copy.
#include "tsr/qm_tsr.h"

#include "pc/cpu.h"
#include "pc/dos.h"
#include "rt/path.h"
#include "rt/process.h"
#include "rt/string.h"
#include "tsr/install.h"
#include "tsr/lifecycle.h"
#include "tsr/popup.h"
#include "tsr/state.h"
#include "up/aktueins.h"

namespace tsr {

namespace {

constexpr uint32_t USER_FILE_MIN_BYTES = 80;
constexpr size_t ARGUMENT_MAX = 128;  // a command tail holds at most 126 characters
constexpr size_t DIR_MAX = 65;        // DOS limit of a directory part, its final backslash included
constexpr char PATH_PREFIX[] = "PATH=";

bool user_file_usable(const char* name) {
    uint16_t handle = 0;
    if (name[0] == 0 || pc::dos_open(name, pc::OPEN_READ, handle) != 0) return false;
    uint32_t size = 0;
    int err = pc::dos_seek(handle, pc::SEEK_FROM_END, 0, size);
    pc::dos_close(handle);
    return err == 0 && size >= USER_FILE_MIN_BYTES;
}

bool sound_requested() {
    char arg[ARGUMENT_MAX];
    return rt::arg_copy(4, arg, sizeof arg) && rt::str_icmp(arg, "T") == 0;
}

// Argument i into a name field; a name that does not fit is refused rather than cut.
bool copy_name(int i, char* field, size_t capacity) {
    char arg[ARGUMENT_MAX];
    if (!rt::arg_copy(i, arg, sizeof arg) || rt::str_len(arg) >= capacity) return false;
    rt::str_copy(field, arg, capacity);
    return true;
}

size_t directory_length(const char* path) {
    size_t start = (path[0] != 0 && path[1] == ':') ? 2 : 0, end = start;
    for (size_t i = start; path[i]; ++i)
        if (path[i] == '\\' || path[i] == '/') end = i + 1;
    return end - start;
}

// The active-settings file lies next to the text file.
bool name_active_settings_file(State& st) {
    if (directory_length(st.byOutNam) > DIR_MAX) return false;
    rt::PathParts parts;
    rt::path_split(st.byOutNam, parts);
    rt::str_copy(st.szDrive, parts.drive, sizeof st.szDrive);
    rt::str_copy(st.szDir, parts.dir, sizeof st.szDir);
    st.szAdat[0] = 0;
    rt::str_append(st.szAdat, st.szDrive, sizeof st.szAdat);
    rt::str_append(st.szAdat, st.szDir, sizeof st.szAdat);
    rt::str_append(st.szAdat, up::ADAT_NAME, sizeof st.szAdat);
    return true;
}

// "PATH=" and PATH's value; a value too long for szPath keeps its whole
// directories that fit, never a cut one.
void keep_path(State& st) {
    const size_t room = sizeof st.szPath - sizeof PATH_PREFIX;  // characters of the value that fit
    char value[sizeof st.szPath - sizeof PATH_PREFIX + 2];
    if (!rt::env_get("PATH", value, sizeof value)) value[0] = 0;
    if (rt::str_len(value) > room) {
        size_t cut = room;
        while (cut > 0 && value[cut] != ';') --cut;
        value[cut] = 0;
    }
    rt::str_copy(st.szPath, PATH_PREFIX, sizeof st.szPath);
    rt::str_append(st.szPath, value, sizeof st.szPath);
}

int install_command(State& st) {
    if (rt::arg_count() < 3) return EXIT_USAGE;
    if (!copy_name(2, st.byUDaNam, sizeof st.byUDaNam) || !copy_name(3, st.byOutNam, sizeof st.byOutNam))
        return EXIT_USAGE;
    st.nouser = user_file_usable(st.byUDaNam) ? 0 : 1;
    st.ton = sound_requested() ? 1 : 0;
    if (!name_active_settings_file(st)) return EXIT_USAGE;
    keep_path(st);
    if (find_resident(st)) return EXIT_ALREADY_RESIDENT;
    install(st, pc::make_entry(&popup_routine));
}

int qm_tsr_main() {
    State& st = state();
    init_state(st);
    char command[ARGUMENT_MAX];
    if (!rt::arg_copy(1, command, sizeof command)) return EXIT_USAGE;
    if (rt::str_icmp(command, "@s") == 0 || rt::str_icmp(command, "bye") == 0) return install_command(st);
    if (rt::str_icmp(command, "@e") == 0) return remove_resident(st);
    return EXIT_UNKNOWN_COMMAND;
}

}  // namespace

extern const pc::ProgramImage qm_tsr_image = {&qm_tsr_main, 6144, uint16_t(sizeof(State))};

}  // namespace tsr
