#include "dialog/program_start.h"

#include "dialog/qm_dialo.h"
#include "dialog/texts.h"
#include "pc/dos.h"
#include "rt/path.h"
#include "rt/string.h"
#include "up/getcodet.h"
#include "up/pfaddazu.h"

namespace dialog {

namespace {

// PlusPfad on a copy of `name` (it upper-cases its argument); an empty `dest`
// when no full name can be formed.
bool Resolve(char* dest, const char* name) {
    char n[rt::PATH_CAPACITY];
    rt::str_copy(n, name, sizeof n);
    if (up::PlusPfad(dest, n) == 0) return true;
    dest[0] = 0;
    return false;
}

// Reads exactly `count` bytes.
bool ReadAll(uint16_t handle, void* buf, uint16_t count) {
    uint16_t done = 0;
    return pc::dos_read(handle, buf, count, done) == 0 && done == count;
}

// The zero-terminated name at the start of `field` into `dst` (as many bytes
// as `field` has); a field without a zero is cut before its last byte.
void TakeName(char* dst, const char* field, size_t size) {
    rt::mem_set(dst, 0, size);
    rt::str_copy(dst, field, size);
}

void SetDefaults(DialogData& d) {
    d.szEiDaNam[0] = 0;
    rt::str_copy(d.szWin, "WIN", sizeof d.szWin);
    rt::str_copy(d.byCoTaNam, up::CODE_TABLE_NAME, sizeof d.byCoTaNam);
    d.TKrit = TKRIT_DEFAULT;
    d.mask = CAPTURE_MASK;
}

}  // namespace

void ReadOptions(DialogData& d) {
    uint16_t h;
    if (!d.OptiDatNam[0] || pc::dos_open(d.OptiDatNam, pc::OPEN_READ, h) != 0) return;
    uint8_t tkrit[2];
    char win[sizeof d.szWin];
    char table[sizeof d.byCoTaNam];
    if (ReadAll(h, tkrit, sizeof tkrit)) d.TKrit = uint16_t(tkrit[0] | tkrit[1] << 8);
    if (ReadAll(h, win, sizeof win)) TakeName(d.szWin, win, sizeof d.szWin);
    if (ReadAll(h, table, sizeof table)) TakeName(d.byCoTaNam, table, sizeof d.byCoTaNam);
    pc::dos_close(h);
}

void WriteOptions(const DialogData& d) {
    uint16_t h;
    if (!d.OptiDatNam[0] || pc::dos_create(d.OptiDatNam, 0, h) != 0) return;
    uint8_t rec[OPTIONS_SIZE];
    rec[0] = uint8_t(d.TKrit), rec[1] = uint8_t(d.TKrit >> 8);
    rt::mem_copy(rec + 2, d.szWin, sizeof d.szWin);
    rt::mem_copy(rec + 2 + sizeof d.szWin, d.byCoTaNam, sizeof d.byCoTaNam);
    uint16_t done;
    pc::dos_write(h, rec, sizeof rec, done);
    pc::dos_close(h);
}

int StartProgram(DialogData& d) {
    SetDefaults(d);
    if (!Resolve(d.strOutNam, TEXT_FILE)) return EXIT_NO_TEXT_FILE;
    if (int e = LoadTexts(d)) return e;
    Resolve(d.HelpFilNam, HELP_FILE);
    if (Resolve(d.OptiDatNam, OPTIONS_FILE)) ReadOptions(d);
    if (int e = up::GetCodeTab(d.byCoTaNam, d.codes, d.CodeTabNam)) return 100 + e;
    return 0;
}

int LocateUserFile(DialogData& d) {
    char found[rt::PATH_CAPACITY];
    if (rt::path_search(USER_FILE, found, sizeof found)) {
        rt::str_copy(d.strUDaNam, found, sizeof d.strUDaNam);
        return 0;
    }
    if (!rt::path_search(TEXT_FILE, found, sizeof found)) return 101;
    // The text file's directory with the user file's name.
    rt::PathParts parts;
    rt::path_split(found, parts);
    rt::str_copy(parts.name, "@QM$USER", sizeof parts.name);
    rt::str_copy(parts.ext, ".DAT", sizeof parts.ext);
    if (rt::path_merge(d.strUDaNam, rt::PATH_CAPACITY, parts) == 0) return 102;
    uint16_t h;
    if (pc::dos_create(d.strUDaNam, 0, h) != 0) return 102;
    pc::dos_close(h);
    return 0;
}

int QmDialoMain() {
    DialogData& d = data();
    if (int e = StartProgram(d)) return e;
    auto* app = new TQmDial;
    app->run();
    WriteOptions(d);
    tv::destroy(app);
    return 0;
}

}  // namespace dialog
