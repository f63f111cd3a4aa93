// The installer's changes to the start-up files: a PATH line and QM_DOS in
// AUTOEXEC.BAT (before Windows starts, so the controller is under it), and
// QM_WIN on the load= line of WIN.INI. Each file is written whole under a
// temporary name; the old one stays as .BAK.
#include "pc/dos.h"
#include "rt/conout.h"
#include "rt/string.h"
#include "tools/install.h"

namespace tools::install {

namespace {

constexpr uint16_t HALF = BUFFER_BYTES / 2;
constexpr size_t LINE_CAP = 256;

// Lines of an open file, read through the first half of the buffer. A line
// longer than the line buffer comes in pieces; `whole` is false for all but
// the first piece.
struct Reader {
    uint16_t handle;
    uint8_t* bytes;
    uint16_t length, pos;
    int error;
    char line[LINE_CAP];
    uint16_t line_length;  // with its line end
    bool ends;             // the piece ends with a line feed
    bool whole;            // the piece starts a line
};

// Buffered output into the second half of the buffer.
struct Writer {
    uint16_t handle;
    uint8_t* bytes;
    uint16_t length;
    int error;  // -1 for a full disk
};

bool fill(Reader& r) {
    r.pos = 0;
    r.length = 0;
    if (r.handle == 0xFFFF || r.error != 0) return false;
    r.error = pc::dos_read(r.handle, r.bytes, HALF, r.length);
    return r.error == 0 && r.length > 0;
}

bool next_line(Reader& r) {
    r.whole = r.ends;
    r.line_length = 0;
    r.ends = false;
    while (size_t(r.line_length) + 1 < LINE_CAP) {
        if (r.pos >= r.length && !fill(r)) break;
        char c = char(r.bytes[r.pos++]);
        if (c == 0x1A) {  // a DOS end-of-file mark ends the text
            r.length = r.pos = 0;
            r.handle = 0xFFFF;
            break;
        }
        r.line[r.line_length++] = c;
        if (c == '\n') {
            r.ends = true;
            break;
        }
    }
    r.line[r.line_length] = 0;
    return r.line_length > 0;
}

void flush(Writer& w) {
    if (w.error != 0 || w.length == 0) return;
    uint16_t put = 0;
    int e = pc::dos_write(w.handle, w.bytes, w.length, put);
    w.error = e != 0 ? e : put < w.length ? -1 : 0;
    w.length = 0;
}

void put(Writer& w, const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (w.length == HALF) flush(w);
        w.bytes[w.length++] = uint8_t(s[i]);
    }
}
void put(Writer& w, const char* s) { put(w, s, rt::str_len(s)); }

// The text of a line without blanks around it and without its line end.
void trimmed(const char* line, char* out, size_t capacity) {
    while (*line == ' ' || *line == '\t') ++line;
    size_t n = rt::str_copy(out, line, capacity);
    while (n > 0 && (out[n - 1] == '\n' || out[n - 1] == '\r' || out[n - 1] == ' ' || out[n - 1] == '\t')) out[--n] = 0;
}

// The program a batch line starts, upper case and without folder or
// extension ("C:\QM\QM_DOS.EXE /X" gives QM_DOS); empty for none.
void command_of(const char* line, char* out, size_t capacity) {
    char text[LINE_CAP];
    trimmed(line, text, sizeof text);
    const char* p = text[0] == '@' ? text + 1 : text;
    size_t start = 0, end = 0;
    for (size_t i = 0; p[i] && p[i] != ' ' && p[i] != '\t' && p[i] != '/'; ++i) {
        if (p[i] == '\\' || p[i] == ':') start = i + 1;
        end = i + 1;
    }
    size_t n = 0;
    for (size_t i = start; i < end && p[i] != '.' && n + 1 < capacity; ++i) out[n++] = rt::to_upper(p[i]);
    out[n] = 0;
}

bool starts(const Reader& r, const char* program) {
    char command[16];
    command_of(r.line, command, sizeof command);
    return r.whole && rt::str_cmp(command, program) == 0;
}

// True when a word of `text` (blank or comma separated, folder and extension
// aside) is `program`.
bool names_program(const char* text, const char* program) {
    char word[LINE_CAP];
    size_t n = 0;
    for (const char* p = text;; ++p) {
        bool end = *p == 0 || *p == ' ' || *p == ',' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '=';
        if (!end && n + 1 < sizeof word) word[n++] = *p;
        if (!end) continue;
        word[n] = 0;
        char command[16];
        command_of(word, command, sizeof command);
        if (n > 0 && rt::str_cmp(command, program) == 0) return true;
        n = 0;
        if (*p == 0) return false;
    }
}

void say(const char* a, const char* b = "", const char* c = "", const char* d = "") {
    rt::out_text("INSTALL: ");
    const char* const parts[] = {a, b, c, d};
    for (const char* s : parts) rt::out_text(s);
    rt::out_text("\n");
}

// How a start-up file is edited: `found` tells from a first pass whether
// the file starts the program already; `edit` writes the new file.
struct StartupFile {
    const char* path;
    const char* backup;
    const char* temp;
    const char* question;
    const char* program;
    bool (*found)(Reader& r, const char* program);
    void (*edit)(Reader& r, Writer& w, const char* target);
};

int open_reader(Reader& r, const char* path, uint8_t* buffer) {
    r.bytes = buffer;
    r.length = r.pos = 0;
    r.error = 0;
    r.line_length = 0;
    r.ends = true;
    int e = pc::dos_open(path, pc::OPEN_READ, r.handle);
    if (e != 0) r.handle = 0xFFFF;
    return e;
}

void close_reader(Reader& r) {
    if (r.handle != 0xFFFF) pc::dos_close(r.handle);
}

int write_failed(const StartupFile& f, int error) {
    rt::out_text("INSTALL: ");
    rt::out_text(f.path);
    rt::out_text(error == -1 ? " cannot be written: the disk is full.\n" : " cannot be written.\n");
    pc::dos_delete(f.temp);
    return STARTUP_FAILED;
}

// The new file under the temporary name, then the old one as the backup.
int rewrite(const StartupFile& f, const char* target, uint8_t* buffer) {
    Reader r;
    bool existed = open_reader(r, f.path, buffer) == 0;
    Writer w{0, buffer + HALF, 0, 0};
    if (int e = pc::dos_create(f.temp, 0, w.handle); e != 0) {
        close_reader(r);
        return write_failed(f, e);
    }
    f.edit(r, w, target);
    flush(w);
    int read_error = r.error;
    close_reader(r);
    int closed = pc::dos_close(w.handle);
    if (w.error != 0 || closed != 0) return write_failed(f, w.error != 0 ? w.error : closed);
    if (read_error != 0) return write_failed(f, read_error);
    if (existed) {
        pc::dos_set_attributes(f.backup, 0);
        pc::dos_delete(f.backup);
        if (int e = pc::dos_rename(f.path, f.backup); e != 0) return write_failed(f, e);
    }
    if (int e = pc::dos_rename(f.temp, f.path); e != 0) return write_failed(f, e);
    if (existed) say(f.path, " now starts ", f.program, ".");
    else say(f.path, " made; it starts ", f.program, ".");
    if (existed) say("the old one is ", f.backup, ".");
    return 0;
}

int offer(const StartupFile& f, const char* target, Answer answer, uint8_t* buffer) {
    Reader r;
    if (open_reader(r, f.path, buffer) == 0) {
        bool there = f.found(r, f.program);
        close_reader(r);
        if (there) {
            say(f.path, " starts ", f.program, " already.");
            return 0;
        }
    }
    if (!agreed(f.question, answer)) {
        say(f.path, " left as it was.");
        return 0;
    }
    return rewrite(f, target, buffer);
}

// ---- AUTOEXEC.BAT

bool autoexec_starts(Reader& r, const char* program) {
    while (next_line(r))
        if (starts(r, program)) return true;
    return false;
}

void autoexec_lines(Writer& w, const char* target) {
    char start[rt::PATH_CAPACITY];
    join(start, target, "QM_DOS");
    put(w, "PATH %PATH%;");
    put(w, target);
    put(w, "\r\n");
    put(w, start);
    put(w, "\r\n");
}

// Before the line that starts Windows, else at the end.
void autoexec_edit(Reader& r, Writer& w, const char* target) {
    bool added = false, ended = true;
    while (next_line(r)) {
        if (!added && starts(r, "WIN")) {
            autoexec_lines(w, target);
            added = true;
        }
        put(w, r.line, r.line_length);
        ended = r.ends;
    }
    if (added) return;
    if (!ended) put(w, "\r\n");
    autoexec_lines(w, target);
}

// ---- WIN.INI

// The key of a "key=value" line in lower case, or empty.
void key_of(const char* line, char* out, size_t capacity) {
    char text[LINE_CAP];
    trimmed(line, text, sizeof text);
    size_t n = 0;
    for (const char* p = text; *p && *p != '=' && n + 1 < capacity; ++p) out[n++] = rt::to_lower(*p);
    while (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\t')) --n;
    out[n] = 0;
    bool has_equals = false;
    for (const char* p = text; *p; ++p) has_equals = has_equals || *p == '=';
    if (!has_equals) out[0] = 0;
}

bool is_section(const Reader& r) {
    char text[LINE_CAP];
    trimmed(r.line, text, sizeof text);
    return r.whole && text[0] == '[';
}

bool is_windows_section(const Reader& r) {
    char text[LINE_CAP];
    trimmed(r.line, text, sizeof text);
    return is_section(r) && rt::str_icmp(text, "[windows]") == 0;
}

bool is_load_line(const Reader& r) {
    char key[16];
    key_of(r.line, key, sizeof key);
    return r.whole && rt::str_cmp(key, "load") == 0;
}

bool win_ini_loads(Reader& r, const char* program) {
    bool in_windows = false;
    while (next_line(r)) {
        if (is_section(r)) in_windows = is_windows_section(r);
        else if (in_windows && is_load_line(r) && names_program(r.line, program)) return true;
    }
    return false;
}

void load_value(Writer& w, const char* target) {
    char program[rt::PATH_CAPACITY];
    join(program, target, "QM_WIN.EXE");
    put(w, program);
}

// The program at the end of the [windows] section's load= line; a missing
// line or section is added.
void win_ini_edit(Reader& r, Writer& w, const char* target) {
    bool in_windows = false, done = false, ended = true;
    while (next_line(r)) {
        if (!done && is_section(r) && in_windows) {  // [windows] ends without a load= line
            put(w, "load=");
            load_value(w, target);
            put(w, "\r\n");
            done = true;
        }
        if (is_section(r)) in_windows = is_windows_section(r);
        if (!done && in_windows && is_load_line(r) && r.ends) {
            size_t n = r.line_length;
            while (n > 0 && (r.line[n - 1] == '\n' || r.line[n - 1] == '\r')) --n;
            put(w, r.line, n);
            if (r.line[n - 1] != '=') put(w, " ");
            load_value(w, target);
            put(w, "\r\n");
            done = true;
        } else {
            put(w, r.line, r.line_length);
        }
        ended = r.ends;
    }
    if (done) return;
    if (!ended) put(w, "\r\n");
    if (!in_windows) put(w, "[windows]\r\n");
    put(w, "load=");
    load_value(w, target);
    put(w, "\r\n");
}

}  // namespace

bool agreed(const char* question, Answer answer) {
    if (answer != Answer::ask) return answer == Answer::yes;
    rt::out_text(question);
    rt::out_text(" (Y/N) ");
    for (;;) {
        char c = rt::to_upper(char(pc::dos_read_char()));
        if (c == 0x1A || c == 0x03) c = 'N';  // end of redirected input, Ctrl+C
        if (c != 'Y' && c != 'N') continue;
        pc::dos_write_char(c);
        rt::out_text("\n");
        return c == 'Y';
    }
}

int add_to_autoexec(const char* target, Answer answer, uint8_t* buffer) {
    const StartupFile f{"C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAK", "C:\\AUTOEXEC.$$$",
                        "Add QM_DOS to C:\\AUTOEXEC.BAT (the old one is kept as AUTOEXEC.BAK)?",
                        "QM_DOS", &autoexec_starts, &autoexec_edit};
    return offer(f, target, answer, buffer);
}

int add_to_win_ini(const char* target, Answer answer, uint8_t* buffer) {
    // Windows' folder: where WIN.COM is on PATH, else C:\WINDOWS.
    char win_com[rt::PATH_CAPACITY];
    char folder[rt::PATH_CAPACITY];
    rt::str_copy(folder, "C:\\WINDOWS", sizeof folder);
    if (rt::path_search("WIN.COM", win_com, sizeof win_com)) {
        rt::PathParts parts;
        rt::path_split(win_com, parts);
        parts.name[0] = parts.ext[0] = 0;
        rt::path_merge(folder, sizeof folder, parts);
        size_t n = rt::str_len(folder);
        if (n > 3 && folder[n - 1] == '\\') folder[n - 1] = 0;
    }
    char ini[rt::PATH_CAPACITY], backup[rt::PATH_CAPACITY], temp[rt::PATH_CAPACITY];
    join(ini, folder, "WIN.INI");
    if (!rt::file_exists(ini)) return 0;
    join(backup, folder, "WIN.BAK");
    join(temp, folder, "WIN.$$$");
    char question[2 * rt::PATH_CAPACITY];
    question[0] = 0;
    const char* const parts[] = {"Add QM_WIN to the load= line of ", ini, " (keeping WIN.BAK)?"};
    for (const char* s : parts) rt::str_append(question, s, sizeof question);
    const StartupFile f{ini, backup, temp, question, "QM_WIN", &win_ini_loads, &win_ini_edit};
    return offer(f, target, answer, buffer);
}

}  // namespace tools::install
