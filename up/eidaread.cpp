#include "up/eidaread.h"

#include "pc/dos.h"
#include "rt/string.h"
#include "up/dosfile.h"
#include "up/eidaform.h"
#include "up/eidasect.h"

namespace up {

namespace {

// Reading stops at the first error; the file is closed on every path.
struct Reader {
    uint16_t h = NO_FILE;
    int err = 0;
    uint8_t skip_bytes[128];

    explicit Reader(const char* name) {
        if (!name || !name[0]) err = pc::DOSERR_FILE_NOT_FOUND;
        else err = open_data_file(name, pc::OPEN_READ, h);
        if (err) h = NO_FILE;
    }
    ~Reader() {
        if (h != NO_FILE) pc::dos_close(h);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    SectionBuf skip_buf() { return SectionBuf{skip_bytes, sizeof skip_bytes}; }
    bool ok() const { return err == 0; }
    int16_t word() {
        uint16_t w = 0;
        if (ok()) err = read_word(h, w);
        return int16_t(w);
    }
    int16_t count(int capacity) {
        int16_t n = word();
        if (ok() && (n < 0 || n > capacity)) err = ERR_BAD_DATA;
        return ok() ? n : 0;
    }
    void bytes(void* buf, uint32_t n) {
        if (ok() && n > 0) err = read_exact(h, buf, uint16_t(n));
    }
    void skip(int (*pass)(uint16_t, uint16_t, SectionBuf, int16_t*), int16_t* mode = nullptr) {
        if (ok()) err = pass(h, NO_FILE, skip_buf(), mode);
    }
    void skip_flag_words(uint16_t words, int16_t* flag = nullptr) {
        if (ok()) err = pass_flag_words(h, NO_FILE, words, flag);
    }
    // The sections before the one wanted.
    void skip_to_eiver() { skip(pass_filter); }
    void skip_to_nbeleg() {
        skip_to_eiver();
        skip_flag_words(2);
        skip_flag_words(1);
        skip(pass_key_list);
        skip(pass_key_list);
    }
    int result(int value) const { return ok() ? value : -err; }
};

}  // namespace

int GetFilterDa(const char* szEiDaNam, uint8_t* byScan, uint16_t* wStat, int capacity) {
    Reader r(szEiDaNam);
    if (r.word() == NICHT) return r.result(0);
    int16_t n = r.count(capacity);
    r.bytes(byScan, uint32_t(n));
    r.bytes(wStat, uint32_t(n) * 2);
    return r.result(n);
}

namespace {

// GetEiVer's reading; with `cut`, a list longer than `capacity` is read up to
// it, the rest passed over, and its whole n returned.
int read_eiver(const char* szEiDaNam, uint16_t* wTxt, int capacity, bool cut, int16_t& scan, uint16_t& stat,
               int16_t& mouse, int16_t& rest) {
    scan = -1;
    stat = 0;
    mouse = 0;
    rest = 0;
    Reader r(szEiDaNam);
    r.skip_to_eiver();
    if (r.word() != 0) {
        scan = r.word();
        stat = uint16_t(r.word());
    }
    if (r.word() != 0) mouse = r.word();
    if (r.word() == NICHT) {
        if (capacity > 0) wTxt[0] = 0;
        return r.result(0);
    }
    rest = r.word();
    int16_t n = r.count(cut ? 0x7FFF : capacity);
    int16_t kept = n < capacity ? n : int16_t(capacity);
    r.bytes(wTxt, uint32_t(kept) * 2);
    for (uint32_t left = uint32_t(n - kept) * 2; left > 0;) {
        uint32_t part = left < sizeof r.skip_bytes ? left : sizeof r.skip_bytes;
        r.bytes(r.skip_bytes, part);
        left -= part;
    }
    return r.result(n);
}

}  // namespace

int GetEiVer(const char* szEiDaNam, uint16_t* wTxt, int capacity, int16_t& scan, uint16_t& stat, int16_t& mouse,
             int16_t& rest) {
    return read_eiver(szEiDaNam, wTxt, capacity, false, scan, stat, mouse, rest);
}

int GetEiVerCut(const char* szEiDaNam, uint16_t* wTxt, int capacity, int16_t& scan, uint16_t& stat, int16_t& mouse,
                int16_t& rest) {
    return read_eiver(szEiDaNam, wTxt, capacity, true, scan, stat, mouse, rest);
}

int GetNBeleg(const char* szEiDaNam, uint8_t* byScan, uint16_t* wStat, uint16_t** wTxt, int* lens,
              KeyArrayAlloc alloc) {
    Reader r(szEiDaNam);
    r.skip_to_nbeleg();
    if (r.word() == NICHT) return r.result(0);
    int count = 0;
    while (r.ok() && count < NBELEG_MAX) {
        uint16_t scan = uint16_t(r.word());
        uint16_t stat = uint16_t(r.word());
        int16_t m = r.count(NBELEG_WORDS);
        if (!r.ok() || (scan == 0 && stat == 0 && m == 0)) break;
        uint16_t* words = alloc(m > 0 ? m : 1);
        if (!words) return NBELEG_NO_MEMORY;
        wTxt[count] = words;
        lens[count] = m;
        byScan[count] = uint8_t(scan);
        wStat[count] = stat;
        r.bytes(words, uint32_t(m) * 2);
        if (r.ok()) ++count;
    }
    return r.result(count);
}

int GetDatInfo(const char* szEiDaNam, uint16_t* info) {
    Reader r(szEiDaNam);
    int16_t v[8] = {};
    r.skip(pass_filter, &v[0]);
    r.skip_flag_words(2, &v[1]);
    r.skip_flag_words(1, &v[2]);
    r.skip(pass_key_list, &v[3]);
    r.skip(pass_key_list, &v[4]);
    r.skip(pass_nbeleg, &v[5]);
    for (int block = 6; block < 8 && r.ok(); ++block) {
        v[block] = r.word();
        r.bytes(r.skip_bytes, MENU_BLOCK_SIZE - 2);  // the length word taken as 80
    }
    uint8_t mark[END_MARK_SIZE] = {};
    r.bytes(mark, END_MARK_SIZE);
    for (int i = 0; i < 8; ++i) info[i] = uint16_t(v[i]);
    if (!r.ok()) return -r.err;
    return rt::mem_cmp(mark, END_MARK, END_MARK_SIZE) == 0 ? 0 : EIDA_BAD_END;
}

}  // namespace up
