// KERNEL's file and string functions: OpenFile with the Windows search order,
// WinExec, lstrcpy and friends.
#include <fstream>

#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/dos/dos.h"
#include "win16/system.h"

namespace win16 {

namespace {

const char WINDOWS_DIR[] = "C:\\WINDOWS";
const char SYSTEM_DIR[] = "C:\\WINDOWS\\SYSTEM";

// Walks the zero-terminated NAME=value strings of the environment whose segment is stored in the
// PSP; an empty string ends them. The key includes the equals sign, so PATH does not match
// PATHEXT=. The comparison is case-sensitive, and no environment or no match gives an empty
// string.
std::string environment_value(sim::Machine& m, uint16_t psp, const std::string& name) {
    uint16_t env = m.mem.read16((uint32_t(psp) << 4) + pc::PSP_ENVIRONMENT);
    if (!env) return {};
    std::string key = name + "=";
    for (uint16_t off = 0; off < 0x7FFE && *m.mem.at(env, off);) {
        std::string v = sim::read_asciiz(m, env, off, 0x400);
        if (v.rfind(key, 0) == 0) return v.substr(key.size());
        off = uint16_t(off + v.size() + 1);
    }
    return {};
}

// Drops the last backslash along with the name: C:\APP\A.EXE gives C:\APP. C:\A.EXE gives C:, and
// joined() makes that a root path again by adding the backslash.
std::string directory_of(const std::string& dos_path) {
    auto slash = dos_path.find_last_of('\\');
    return slash == std::string::npos ? "" : dos_path.substr(0, slash);
}

std::string joined(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

}  // namespace

// Looks for the dot only from the last backslash or colon on, so C:\A.B\PROG has no extension. A
// trailing dot counts as one, so PROG. gets no default extension.
bool has_extension(const std::string& name) {
    auto slash = name.find_last_of("\\:");
    return name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
}

// Returns the resolved DOS path, or an empty string with the reason in err. err starts as
// file-not-found and is not cleared on success, so callers must test the path, not err.
std::string search_file(System& s, const std::string& name, int& err) {
    sim::Machine& m = s.m;
    err = pc::DOSERR_FILE_NOT_FOUND;
    if (name.empty()) return {};
    auto found = [&](const std::string& p) {
        sim::ResolvedPath rp = sim::resolve_path(m, p);
        if (rp.error) return std::string();
        return rp.exists && !rp.is_directory ? rp.dos : std::string();
    };
    // A name with a drive or directory is looked up just there, without the search list. A resolve
    // error is passed on only here; in the list, a directory that fails is skipped.
    if (name.find_first_of("\\:") != std::string::npos) {
        sim::ResolvedPath rp = sim::resolve_path(m, name);
        if (rp.error) err = rp.error;
        else if (rp.exists && !rp.is_directory) return rp.dos;
        return {};
    }
    std::vector<std::string> dirs{"", WINDOWS_DIR, SYSTEM_DIR};
    if (s.current) dirs.push_back(directory_of(s.current->path));
    std::string path = environment_value(m, m.dos->current_psp, "PATH");
    // A;;B adds A and B and skips the empty piece. After the last piece, at becomes path.size() +
    // 1, which ends the loop.
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find(';', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) dirs.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    for (const std::string& dir : dirs) {
        std::string p = found(dir.empty() ? name : joined(dir, name));
        if (!p.empty()) return p;
    }
    return {};
}

std::string program_name_of_file(System& s, const std::string& dos_path) {
    sim::ResolvedPath rp = sim::resolve_path(s.m, dos_path);
    if (rp.error || !rp.exists) return {};
    std::ifstream in(rp.host, std::ios::binary);
    std::string bytes(4096, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // A file shorter than 4096 bytes leaves zero padding behind, which is cut off before the name
    // is looked for.
    bytes.resize(size_t(in.gcount()));
    return sim::program_name_in_file(bytes);
}

HFILE OpenFile(LPCSTR lpFileName, pc::FarPtr lpReOpenBuff, UINT wStyle) {
    System& s = sys();
    std::string name = read_far_string(lpFileName, 128);
    OFSTRUCT ofs{};
    ofs.cBytes = sizeof(OFSTRUCT);
    int err = 0;
    std::string path = search_file(s, name, err);
    HFILE result = HFILE_ERROR;
    if (path.empty()) {
        ofs.nErrCode = UINT(err);
    } else {
        ofs.fFixedDisk = 1;
        // Cut one byte short of the field, so the last byte keeps the zero from ofs{} and ends the
        // string.
        std::string shown = upper(path).substr(0, sizeof ofs.szPathName - 1);
        std::copy(shown.begin(), shown.end(), ofs.szPathName);
        uint16_t handle = 0;
        if (wStyle & OF_DELETE) {
            err = pc::dos_delete(path.c_str());
            if (!err) result = 1;
        } else {
            err = pc::dos_open(path.c_str(), uint8_t(wStyle & 3), handle);
            if (!err) {
                result = HFILE(handle);
                // The number of the closed handle is still returned; for OF_EXIST it says only
                // that the open worked.
                if (wStyle & OF_EXIST) pc::dos_close(handle);
            }
        }
        ofs.nErrCode = UINT(err);
    }
    if (!pc::is_null(lpReOpenBuff)) pc::far_write(lpReOpenBuff, &ofs, sizeof ofs);
    return result;
}

UINT WinExec(LPCSTR lpCmdLine, UINT nCmdShow) { return win_exec(sys(), read_far_string(lpCmdLine, 256), INT(nCmdShow)); }

// A started task gives its data segment and a DOS session gives 33. Failures give small codes: 2
// for a blank line, the search error, 11 for a file that cannot be run this way, or the error from
// create_task.
UINT win_exec(System& s, const std::string& line, INT nCmdShow) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return 2;
    size_t end = line.find(' ', start);
    std::string program = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string tail = end == std::string::npos ? "" : line.substr(end + 1);
    if (!has_extension(program)) program += ".EXE";
    int err = 0;
    std::string path = search_file(s, program, err);
    if (path.empty()) return UINT(err);
    std::string name = program_name_of_file(s, path);
    const RegisteredModule* mod = find_module(name);
    if (!mod) {
        bool batch = path.size() > 4 && path.substr(path.size() - 4) == ".BAT";
        if (name.empty() && !batch) return 11;
        // A DOS command tail area has 128 bytes; the count byte and the closing carriage return
        // leave 126 for text.
        s.dos_sessions.emplace_back(path, tail.substr(0, 126));
        return 33;
    }
    if (mod->image.kind != ModuleKind::task) return 11;
    Task* child = nullptr;
    if (int e = create_task(s, *mod, path, tail, INT(nCmdShow), child)) return UINT(e);
    UINT hinst = child->instance->data_seg;
    if (Task* caller = s.current) {
        child->starter = caller;
        // Cleared before the first wait, or the start of an earlier child would end the loop at
        // once. The loop also tests child->ended, since a child that quits before the flag is set
        // would otherwise hold the caller forever.
        caller->child_started = false;
        s.directed.push_front(child);
        TaskPin pin(child);
        while (!caller->child_started && !child->ended) {
            serve_sent(s, *caller);
            wait_point(s, Wait::child);
        }
    } else {
        run_task(s, *child);
    }
    return hinst;
}

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    uint16_t i = 0;
    for (uint8_t c; (c = pc::peekb(src.seg, uint16_t(src.off + i))) != 0; ++i) pc::pokeb(dst.seg, uint16_t(dst.off + i), c);
    pc::pokeb(dst.seg, uint16_t(dst.off + i), 0);
    return dst;
}

// Stops at 7FFFh, the largest positive 16-bit INT, so the length cannot turn negative. A null
// pointer counts as empty.
INT lstrlen(LPCSTR s) {
    if (pc::is_null(s)) return 0;
    uint16_t n = 0;
    while (pc::peekb(s.seg, uint16_t(s.off + n)) != 0 && n < 0x7FFF) ++n;
    return INT(n);
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    lstrcpy(pc::FarPtr{uint16_t(dst.off + lstrlen(dst)), dst.seg}, src);
    return dst;
}

INT lstrcmpi(LPCSTR a, LPCSTR b) {
    std::string x = upper(read_far_string(a, 0x7FFF)), y = upper(read_far_string(b, 0x7FFF));
    return INT(x < y ? -1 : x > y ? 1 : 0);
}

namespace {
// Returns the length without the zero even when nothing is copied. C:\WINDOWS has 10 characters:
// size 11 copies it, while size 10 leaves the buffer alone and still returns 10.
UINT copy_directory(const char* dir, LPSTR buffer, UINT size) {
    std::string d = dir;
    if (size > d.size()) write_far_string(buffer, d);
    return UINT(d.size());
}
}  // namespace

UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) { return copy_directory(WINDOWS_DIR, lpBuffer, uSize); }
UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize) { return copy_directory(SYSTEM_DIR, lpBuffer, uSize); }

// Finds a task that has not ended by its data segment. With no match it returns 0 and leaves the
// buffer as it was.
INT GetModuleFileName(HINSTANCE hInstance, LPSTR lpFilename, INT nSize) {
    for (const auto& t : sys().task_list) {
        if (t->ended || t->instance->data_seg != hInstance) continue;
        std::string p = t->path.substr(0, nSize > 0 ? size_t(nSize - 1) : 0);
        write_far_string(lpFilename, p);
        return INT(p.size());
    }
    return 0;
}

}  // namespace win16
