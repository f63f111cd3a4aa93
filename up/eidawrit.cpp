#include "up/eidawrit.h"

#include "pc/dos.h"
#include "up/dosfile.h"
#include "up/eidaform.h"
#include "up/eidasect.h"

namespace up {

namespace {

SectionBuf work(uint8_t* buf) { return SectionBuf{buf, EIDA_BUF_SIZE}; }

// The sections in file order, as the rewrite walks them.
enum Section { S_FILTER, S_EIVER, S_MAKRO, S_NBELEG, S_MENU, SECTION_COUNT };

int copy_section(int section, uint16_t out, uint16_t in, uint8_t* buf) {
    switch (section) {
        case S_FILTER: return CopyFilterDa(out, in, buf);
        case S_EIVER: return CopyEiVerDa(out, in, buf);
        case S_MAKRO: return CopyMakroDa(out, in, buf);
        case S_NBELEG: return CopyNBelegDa(out, in, buf);
        default: return CopyMenuDaDa(out, in, buf);
    }
}

// Writes the new version of the replaced section.
using SectionWriter = int (*)(uint16_t out, const void* data);

int rewrite(const char* target, int replaced, SectionWriter write_new, const void* data) {
    char temp[80];
    uint16_t out = NO_FILE, in = NO_FILE;
    int err = create_temp_beside(target, temp, out);
    if (err) return EIDA_FILE_ERROR + err;
    if ((err = open_data_file(target, pc::OPEN_READ, in))) {
        discard_file(out, temp);
        return EIDA_FILE_ERROR + err;
    }
    uint8_t buf[EIDA_BUF_SIZE];
    for (int s = 0; s < SECTION_COUNT && !err; ++s) {
        if (s != replaced) {
            err = copy_section(s, out, in, buf);
        } else if (!(err = copy_section(s, NO_FILE, in, buf))) {
            err = write_new(out, data);
        }
    }
    if (!err) err = write_exact(out, END_MARK, END_MARK_SIZE);
    pc::dos_close(in);
    int close_err = pc::dos_close(out);
    if (!err) err = close_err;
    if (!err) err = pc::dos_delete(target);
    if (err) {
        pc::dos_delete(temp);
        return EIDA_FILE_ERROR + err;
    }
    return pc::dos_rename(temp, target) ? EIDA_RENAMED : 0;
}

bool valid_mode(int mode) { return mode == NEU || mode == DAZU; }
bool has_name(const char* name) { return name && name[0]; }

int write_words(uint16_t out, const uint16_t* words, int n) {
    return n > 0 ? write_exact(out, words, uint16_t(n * 2)) : 0;
}

// A key list head and its words: mode, held-back tail, count, key words.
struct KeyList {
    int mode;
    int16_t rest;
    const uint16_t* words;
    int n;
};

int write_key_list(uint16_t out, const KeyList& list) {
    int err = write_word(out, uint16_t(list.mode));
    if (!err) err = write_word(out, uint16_t(list.rest));
    if (!err) err = write_word(out, uint16_t(list.n));
    if (!err) err = write_words(out, list.words, list.n);
    return err;
}

struct FilterData {
    const uint8_t* scans;
    const uint16_t* stats;
    int n;
    int mode;
};

int write_filter(uint16_t out, const void* data) {
    const auto& f = *static_cast<const FilterData*>(data);
    int err = write_word(out, uint16_t(f.mode));
    if (!err) err = write_word(out, uint16_t(f.n));
    if (!err && f.n > 0) err = write_exact(out, f.scans, uint16_t(f.n));
    if (!err) err = write_words(out, f.stats, f.n);
    return err;
}

struct EiVerData {
    int scan;
    uint16_t stat;
    int16_t mouse;
    KeyList list;
};

int write_eiver(uint16_t out, const void* data) {
    const auto& e = *static_cast<const EiVerData*>(data);
    bool hot_key = int8_t(e.scan) > 0 && e.stat > 2;
    int err = write_word(out, 1);
    if (!err) err = write_word(out, hot_key ? uint16_t(int16_t(int8_t(e.scan))) : 0xFFFF);
    if (!err) err = write_word(out, hot_key ? e.stat : 0);
    if (!err) err = write_word(out, 1);
    if (!err) err = write_word(out, uint16_t(e.mouse));
    if (!err) err = write_key_list(out, e.list);
    return err;
}

int write_makro(uint16_t out, const void* data) { return write_key_list(out, *static_cast<const KeyList*>(data)); }

struct NBelegData {
    const uint8_t* scans;
    const uint16_t* stats;
    const uint16_t* const* words;
    const int* lens;
    int n;
    int mode;
};

int write_nbeleg(uint16_t out, const void* data) {
    const auto& b = *static_cast<const NBelegData*>(data);
    int err = write_word(out, uint16_t(b.mode));
    for (int i = 0; i < b.n && !err; ++i) {
        err = write_word(out, b.scans[i]);
        if (!err) err = write_word(out, b.stats[i]);
        if (!err) err = write_word(out, uint16_t(b.lens[i]));
        if (!err) err = write_words(out, b.words[i], b.lens[i]);
    }
    for (int i = 0; i < 3 && !err; ++i) err = write_word(out, 0);
    return err;
}

bool nbeleg_fits(const NBelegData& b) {
    if (b.n < 0 || b.n >= NBELEG_MAX) return false;
    long total = 0;
    for (int i = 0; i < b.n; ++i) {
        if (b.lens[i] < 0 || (b.lens[i] > 0 && !b.words[i])) return false;
        total += b.lens[i];
    }
    return total < NBELEG_WORDS;
}

}  // namespace

int SetFilter(const char* szEiDaNam, const uint8_t* byScan, const uint16_t* wStat, int n, int mode) {
    if (!has_name(szEiDaNam)) return EIDA_NO_NAME;
    if (!valid_mode(mode) || n < 0 || n > FILTER_MAX) return EIDA_REFUSED;
    FilterData data{byScan, wStat, n, mode};
    return rewrite(szEiDaNam, S_FILTER, write_filter, &data);
}

int SetEiVer(const char* szEiDaNam, const uint16_t* wTxt, int n, int scan, uint16_t stat, int16_t mouse,
             int16_t rest, int mode) {
    if (!has_name(szEiDaNam)) return EIDA_NO_NAME;
    if (!valid_mode(mode) || n < 0 || n > LIST_MAX) return EIDA_REFUSED;
    EiVerData data{scan, stat, mouse, KeyList{mode, rest, wTxt, n}};
    return rewrite(szEiDaNam, S_EIVER, write_eiver, &data);
}

int SetMakro(const char* szDatNam, const uint16_t* wTxt, int n, int16_t rest, int mode) {
    if (!has_name(szDatNam)) return EIDA_NO_NAME;
    if (!valid_mode(mode) || n < 0 || n > TNI_MAX) return EIDA_REFUSED;
    KeyList data{mode, rest, wTxt, n};
    return rewrite(szDatNam, S_MAKRO, write_makro, &data);
}

int SetNBeleg(const char* szEiDaNam, const uint8_t* byScan, const uint16_t* wStat, const uint16_t* const* wTxt,
              const int* lens, int n, int mode) {
    if (!has_name(szEiDaNam)) return EIDA_NO_NAME;
    NBelegData data{byScan, wStat, wTxt, lens, n, mode};
    if (!valid_mode(mode) || !nbeleg_fits(data)) return EIDA_REFUSED;
    return rewrite(szEiDaNam, S_NBELEG, write_nbeleg, &data);
}

int CopyFilterDa(uint16_t hNew, uint16_t hOld, uint8_t* buf) { return pass_filter(hOld, hNew, work(buf)); }

int CopyEiVerDa(uint16_t hNew, uint16_t hOld, uint8_t* buf) {
    int err = pass_flag_words(hOld, hNew, 2);
    if (!err) err = pass_flag_words(hOld, hNew, 1);
    if (!err) err = pass_key_list(hOld, hNew, work(buf));
    return err;
}

int CopyMakroDa(uint16_t hNew, uint16_t hOld, uint8_t* buf) { return pass_key_list(hOld, hNew, work(buf)); }

int CopyNBelegDa(uint16_t hNew, uint16_t hOld, uint8_t* buf) { return pass_nbeleg(hOld, hNew, work(buf)); }

int CopyMenuDaDa(uint16_t hNew, uint16_t hOld, uint8_t* buf) {
    int err = pass_menu_block(hOld, hNew, work(buf));
    if (!err) err = pass_menu_block(hOld, hNew, work(buf));
    return err;
}

}  // namespace up
