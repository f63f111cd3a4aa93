// INSTALL [drive:\folder] [/Y | /N]: copies every file of the folder it runs
// from (the release disk) into the folder, C:\QM by default. Programs and the
// system's own texts and help are replaced; any other file that is there
// already (user file, settings, options, a code table of its own) is kept.
#include "pc/dos.h"
#include "rt/conout.h"
#include "rt/process.h"
#include "rt/string.h"
#include "tools/common.h"
#include "tools/images.h"
#include "tools/install.h"
#include "up/iswinakt.h"

namespace tools::install {

namespace {

constexpr char DEFAULT_TARGET[] = "C:\\QM";
constexpr char OWN_NAME[] = "INSTALL.EXE";
// The longest folder that still leaves room for a backslash and an 8.3 name.
constexpr size_t FOLDER_MAX = rt::PATH_CAPACITY - 1 - 1 - (NAME_CAP - 1);

struct Install {
    char source[rt::PATH_CAPACITY];
    char target[rt::PATH_CAPACITY];
    Answer answer;
    char files[MAX_FILES][NAME_CAP];  // what the disk holds
    uint32_t sizes[MAX_FILES];
    bool written[MAX_FILES];
    uint16_t file_count;
    Failure failure;
    uint8_t buffer[BUFFER_BYTES];
};

void usage() {
    rt::out_text("\nUsage: INSTALL [drive:\\folder] [/Y | /N]\n"
                 "  Installs Quillomark into the folder (C:\\QM unless given).\n"
                 "  /Y  add QM_DOS to AUTOEXEC.BAT and QM_WIN to WIN.INI without asking\n"
                 "  /N  change neither\n");
}

// A folder "X:\..." (or "\..." on the current drive), kept without its final backslash.
bool take_folder(const char* arg, char* out) {
    char name[rt::PATH_CAPACITY];
    if (arg[0] == '\\') {
        name[0] = char('A' + pc::dos_get_drive());
        name[1] = ':';
        rt::str_copy(name + 2, arg, sizeof name - 2);
    } else {
        rt::str_copy(name, arg, sizeof name);
    }
    rt::str_upper(name);
    size_t n = rt::str_len(name);
    while (n > 3 && name[n - 1] == '\\') name[--n] = 0;
    if (n < 3 || n > FOLDER_MAX || name[0] < 'A' || name[0] > 'Z' || name[1] != ':' || name[2] != '\\')
        return false;
    rt::str_copy(out, name, rt::PATH_CAPACITY);
    return true;
}

bool parse(Install& g) {
    rt::str_copy(g.target, DEFAULT_TARGET, sizeof g.target);
    g.answer = Answer::ask;
    bool folder_given = false;
    char arg[rt::PATH_CAPACITY];
    for (int i = 1; rt::arg_copy(i, arg, sizeof arg); ++i) {
        if (arg[0] == '/') {
            Answer a = rt::str_icmp(arg, "/Y") == 0 ? Answer::yes : rt::str_icmp(arg, "/N") == 0 ? Answer::no : Answer::ask;
            if (a == Answer::ask || (g.answer != Answer::ask && g.answer != a)) return false;
            g.answer = a;
        } else {
            if (folder_given || !take_folder(arg, g.target)) return false;
            folder_given = true;
        }
    }
    return true;
}

// The folder INSTALL.EXE was started from.
void find_source(Install& g) {
    char own[rt::PATH_CAPACITY];
    if (!rt::program_path(own, sizeof own) && !rt::full_name_here(OWN_NAME, own, sizeof own)) own[0] = 0;
    rt::str_upper(own);
    rt::PathParts parts;
    rt::path_split(own, parts);
    parts.name[0] = parts.ext[0] = 0;
    rt::path_merge(g.source, sizeof g.source, parts);
    size_t n = rt::str_len(g.source);
    if (n > 3 && g.source[n - 1] == '\\') g.source[n - 1] = 0;
}

// Never copied: the installer itself and temporary names.
bool stays_on_disk(const char* name) {
    size_t n = rt::str_len(name);
    return rt::str_icmp(name, OWN_NAME) == 0 || (n > 4 && rt::str_icmp(name + n - 4, ".$$$") == 0);
}

int list_source(Install& g) {
    char pattern[rt::PATH_CAPACITY];
    join(pattern, g.source, "*.*");
    g.file_count = 0;
    pc::FindData found;
    for (int e = pc::dos_find_first(pattern, 0, found); e == 0; e = pc::dos_find_next(found)) {
        if (stays_on_disk(found.name)) continue;
        if (g.file_count == MAX_FILES) {
            rt::out_text("\nINSTALL: more files beside INSTALL.EXE than it can copy; is this the release disk?\n");
            return NO_SYSTEM_FILES;
        }
        rt::str_copy(g.files[g.file_count], found.name, NAME_CAP);
        g.sizes[g.file_count] = found.size;
        g.written[g.file_count++] = false;
    }
    return 0;
}

// Programs and the system's own texts, help and README come new each time.
bool replaced_on_upgrade(const char* name) {
    rt::PathParts parts;
    rt::path_split(name, parts);
    const char* const replaced[] = {".EXE", ".DLL", ".COM", ".HLP"};
    for (const char* ext : replaced)
        if (rt::str_icmp(parts.ext, ext) == 0) return true;
    return rt::str_icmp(name, "@QM$OUT1.DAT") == 0 || rt::str_icmp(name, "README.TXT") == 0;
}

bool is_folder(const char* path) {
    uint16_t attr = 0;
    if (rt::str_len(path) == 3) return true;  // a root; its drive is checked by the first write
    return pc::dos_get_attributes(path, attr) == 0 && (attr & pc::ATTR_DIRECTORY) != 0;
}

// Makes the folder and those above it.
int make_folder(const char* target) {
    char part[rt::PATH_CAPACITY];
    for (size_t i = 3;; ++i) {
        if (target[i] == '\\' || target[i] == 0) {
            rt::str_copy(part, target, i + 1);
            if (!is_folder(part)) pc::dos_mkdir(part);
        }
        if (target[i] == 0) break;
    }
    if (is_folder(target)) return 0;
    rt::out_text("\nINSTALL: the folder ");
    rt::out_text(target);
    rt::out_text(" cannot be made.\n");
    return NO_FOLDER;
}

// The new copy is written beside the old one, so it needs its whole size.
bool room_for(const Install& g, uint32_t size) {
    uint32_t free = 0;
    return !pc::dos_free_bytes(uint8_t(g.target[0] - 'A' + 1), free) || free >= size;
}

int copy_files(Install& g) {
    for (uint16_t i = 0; i < g.file_count; ++i) {
        char from[rt::PATH_CAPACITY], to[rt::PATH_CAPACITY];
        join(from, g.source, g.files[i]);
        join(to, g.target, g.files[i]);
        if (!replaced_on_upgrade(g.files[i]) && rt::file_exists(to)) continue;
        rt::out_text("  ");
        rt::out_text(to);
        rt::out_text("\n");
        if (!room_for(g, g.sizes[i])) {
            g.failure.dos_error = 0;
            g.failure.reading = false;
            rt::str_copy(g.failure.file, to, sizeof g.failure.file);
            report_failure(g.failure);
            return COPY_FAILED;
        }
        if (copy_through_temp(from, g.target, g.files[i], g.buffer, g.failure) != 0) {
            report_failure(g.failure);
            return COPY_FAILED;
        }
        g.written[i] = true;
    }
    return 0;
}

bool was_written(const Install& g, const char* name) {
    for (uint16_t i = 0; i < g.file_count; ++i)
        if (g.written[i] && rt::str_icmp(g.files[i], name) == 0) return true;
    return false;
}

// Every file of the folder the installer did not write stayed as it was.
void report_kept(Install& g) {
    char pattern[rt::PATH_CAPACITY];
    join(pattern, g.target, "*.*");
    pc::FindData found;
    bool any = false;
    for (int e = pc::dos_find_first(pattern, 0, found); e == 0; e = pc::dos_find_next(found)) {
        if (was_written(g, found.name)) continue;
        if (!any) rt::out_text("INSTALL: kept your files:");
        any = true;
        rt::out_text(" ");
        rt::out_text(found.name);
    }
    if (any) rt::out_text("\n");
}

bool has_file(const Install& g, const char* name) {
    for (uint16_t i = 0; i < g.file_count; ++i)
        if (rt::str_icmp(g.files[i], name) == 0) return true;
    return false;
}

int install_main() {
    Install& g = pc::globals_as<Install>();
    if (!parse(g)) {
        usage();
        return BAD_COMMAND_LINE;
    }
    if (up::IsWinAkt() != 0) {
        rt::out_text("\nINSTALL: Quillomark is installed from DOS, not from a DOS window of Windows.\n");
        return UNDER_WINDOWS;
    }
    find_source(g);
    if (int e = list_source(g); e != 0) return e;
    if (!has_file(g, "QM_TSR.EXE")) {
        rt::out_text("\nINSTALL: the system's files are not in ");
        rt::out_text(g.source);
        rt::out_text(".\n");
        return NO_SYSTEM_FILES;
    }
    if (rt::str_icmp(g.source, g.target) == 0) {
        rt::out_text("\nINSTALL: the files are in ");
        rt::out_text(g.target);
        rt::out_text(" already; give another folder.\n");
        return BAD_COMMAND_LINE;
    }
    if (int e = make_folder(g.target); e != 0) return e;
    rt::out_text("\nINSTALL: Quillomark from ");
    rt::out_text(g.source);
    rt::out_text(" into ");
    rt::out_text(g.target);
    rt::out_text("\n");
    if (int e = copy_files(g); e != 0) return e;
    report_kept(g);
    if (add_to_autoexec(g.target, g.answer, g.buffer) != 0) return STARTUP_FAILED;
    if (has_file(g, "QM_WIN.EXE") && add_to_win_ini(g.target, g.answer, g.buffer) != 0) return STARTUP_FAILED;
    rt::out_text("INSTALL: done. QM_DOS starts Quillomark; README.TXT tells more.\n");
    return INSTALLED;
}

}  // namespace

}  // namespace tools::install

namespace tools {
extern const pc::ProgramImage install_image = {&install::install_main, 4096, uint16_t(sizeof(install::Install))};
}  // namespace tools
