#include "up/einstell.h"

#include <stdint.h>

#include "pc/dos.h"
#include "up/dosfile.h"
#include "up/eidaform.h"
#include "up/isqminst.h"
#include "up/qmfkti15.h"

namespace up {

namespace {

// A count beyond the format's limits (1024 entries or words) cannot be loaded.
constexpr int16_t COUNT_MAX = LIST_MAX;

// Lists are read this many entries at a time: the resident controller runs
// the loader on its small popup stack.
constexpr int16_t CHUNK = 64;

// A table refused an entry: the rest of its list is skipped, loading goes on.
constexpr int FULL = -1;

struct Loader {
    uint16_t h;
    int ret;        // 400, 500 or 600 when a list filled up; loading goes on
    uint32_t size;  // a list the file cuts short is seen before any of it is sent
    union {
        struct {
            uint8_t byScan[CHUNK];
            uint16_t wStat[CHUNK];
        } filter;
        uint16_t wTxt[CHUNK];
    } buf;
};

// Reads exactly `count` bytes: 0, the DOS error, or 200 when the file ends.
int take(Loader& l, void* at, uint32_t count) {
    if (count == 0) return 0;
    int err = read_exact(l.h, at, uint16_t(count));
    return err == ERR_SHORT_READ ? LOAD_SHORT : err;
}

int take_word(Loader& l, int16_t& w) { return take(l, &w, 2); }

// A count that the format allows; anything else cannot be loaded.
int take_count(Loader& l, int16_t& n) {
    int err = take_word(l, n);
    if (!err && (n < 0 || n > COUNT_MAX)) err = LOAD_SHORT;
    return err;
}

int seek_to(Loader& l, uint32_t pos) {
    uint32_t at = 0;
    return pc::dos_seek(l.h, pc::SEEK_FROM_START, int32_t(pos), at);
}

int take_at(Loader& l, uint32_t pos, void* at, uint32_t count) {
    int err = seek_to(l, pos);
    return err ? err : take(l, at, count);
}

int measure_file(Loader& l) {
    int err = pc::dos_seek(l.h, pc::SEEK_FROM_END, 0, l.size);
    return err ? err : seek_to(l, 0);
}

// The position of the next `count` bytes, or 200 when the file ends before them.
int check_present(Loader& l, uint32_t count, uint32_t& pos) {
    if (int err = pc::dos_seek(l.h, pc::SEEK_FROM_CURRENT, 0, pos)) return err;
    return (pos > l.size || l.size - pos < count) ? LOAD_SHORT : 0;
}

int16_t part_at(int16_t at, int16_t n) { return n - at < CHUNK ? int16_t(n - at) : CHUNK; }

int16_t call(uint8_t fkt, uint16_t par1 = 0, uint16_t par2 = 0) { return QMFKTI15(fkt, par1, par2); }

bool is_full(int16_t result) { return result > 0 && (result & ST_ANY_REFUSED) != 0; }

uint16_t widened(uint8_t scan) { return uint16_t(int16_t(int8_t(scan))); }

// An add call's answer: 0, FULL or 300.
int added(int16_t result) { return is_full(result) ? FULL : result ? LOAD_CALL_FAILED : 0; }

// Sends the next `n` words of the file with function `fkt`; 0, FULL or an error.
int send_words(Loader& l, uint8_t fkt, int16_t n) {
    for (int16_t at = 0; at < n; at += CHUNK) {
        int16_t part = part_at(at, n);
        if (int err = take(l, l.buf.wTxt, uint32_t(part) * 2)) return err;
        for (int16_t i = 0; i < part; ++i)
            if (int err = added(call(fkt, l.buf.wTxt[i]))) return err;
    }
    return 0;
}

// Ends a section that masked the keyboard interrupt: checking on, IRQ 1
// unmasked, also when the section stopped part-way.
int unmask(int stop) {
    int16_t on = call(FKT_CHECK_ON);
    int16_t kbd = call(FKT_KBD_ON);
    if (stop) return stop;
    return (on || kbd) ? LOAD_CALL_FAILED : 0;
}

// The filter section stores its scan codes and its shift words as two runs
// (at `scans` and `stats`); entries [at, at + part) are read from both.
int send_filter_part(Loader& l, uint32_t scans, uint32_t stats, int16_t at, int16_t part) {
    int err = take_at(l, scans + uint32_t(at), l.buf.filter.byScan, uint32_t(part));
    if (!err) err = take_at(l, stats + uint32_t(at) * 2, l.buf.filter.wStat, uint32_t(part) * 2);
    for (int16_t i = 0; i < part && !err; ++i)
        err = added(call(FKT_FILTER_ADD, widened(l.buf.filter.byScan[i]), l.buf.filter.wStat[i]));
    return err;
}

int send_filter(Loader& l, int16_t mode, int16_t n) {
    if (call(FKT_KBD_OFF)) return LOAD_CALL_FAILED;
    if (mode == NEU && call(FKT_FILTER_CLEAR)) return LOAD_CALL_FAILED;
    uint32_t scans = 0;
    int err = check_present(l, uint32_t(n) * 3, scans);
    uint32_t stats = scans + uint32_t(n);
    for (int16_t at = 0; at < n && !err; at += CHUNK) err = send_filter_part(l, scans, stats, at, part_at(at, n));
    if (err == FULL) {
        l.ret = LOAD_FILTER_FULL;
        err = seek_to(l, stats + uint32_t(n) * 2);
    }
    return err;
}

int load_filter(Loader& l) {
    int16_t mode = 0, n = 0;
    int err = take_word(l, mode);
    if (err || mode == NICHT) return err;
    if ((err = take_count(l, n))) return err;
    return unmask(send_filter(l, mode, n));
}

int load_hotkey(Loader& l) {
    int16_t flag = 0, scan = 0, stat = 0;
    int err = take_word(l, flag);
    if (err || flag == 0) return err;
    if ((err = take_word(l, scan)) || (err = take_word(l, stat))) return err;
    return call(FKT_HOTKEY_SET, widened(uint8_t(scan)), uint16_t(stat)) ? LOAD_CALL_FAILED : 0;
}

int load_mouse(Loader& l) {
    int16_t flag = 0, value = 0;
    int err = take_word(l, flag);
    if (err || flag == 0) return err;
    if ((err = take_word(l, value))) return err;
    return call(FKT_SET_MOUSE, uint16_t(value)) ? LOAD_CALL_FAILED : 0;
}

struct ListCalls {
    uint8_t clear, rest, add;
    int full;
};
constexpr ListCalls TNA_CALLS{FKT_TNA_CLEAR, FKT_TNA_REST, FKT_TNA_ADD, LOAD_TNA_FULL};
constexpr ListCalls TNI_CALLS{FKT_TNI_CLEAR, FKT_TNI_REST, FKT_TNI_ADD, LOAD_TNI_FULL};

int load_list(Loader& l, const ListCalls& fkt) {
    int16_t mode = 0, rest = 0, n = 0;
    int err = take_word(l, mode);
    if (err || mode == NICHT) return err;
    if (mode == NEU && call(fkt.clear)) return LOAD_CALL_FAILED;
    if ((err = take_word(l, rest)) || (err = take_count(l, n))) return err;
    if (call(fkt.rest, uint16_t(rest))) return LOAD_CALL_FAILED;
    uint32_t from = 0;
    if ((err = check_present(l, uint32_t(n) * 2, from))) return err;
    err = send_words(l, fkt.add, n);
    if (err == FULL) {
        l.ret = fkt.full;
        err = seek_to(l, from + uint32_t(n) * 2);
    }
    return err;
}

// One reassignment record after its head; 0 or a stopping result.
int send_record(Loader& l, int16_t scan, int16_t stat, int16_t n) {
    int16_t r = call(FKT_NEU_NEW, uint16_t(scan), uint16_t(stat));
    if (r) return is_full(r) ? LOAD_NEU_FULL : LOAD_CALL_FAILED;
    if (n < 0 || n > COUNT_MAX) return LOAD_SHORT;
    uint32_t from = 0;
    if (int err = check_present(l, uint32_t(n) * 2, from)) return err;
    int err = send_words(l, FKT_NEU_APPEND, n);
    return err == FULL ? LOAD_POOL_FULL : err;
}

int send_records(Loader& l, int16_t mode) {
    if (call(FKT_KBD_OFF)) return LOAD_CALL_FAILED;
    if (mode == NEU && call(FKT_NEU_CLEAR)) return LOAD_CALL_FAILED;
    for (;;) {
        int16_t head[3];
        if (int err = take(l, head, sizeof head)) return err;
        if (head[0] == 0 && head[1] == 0 && head[2] == 0) return 0;
        if (int err = send_record(l, head[0], head[1], head[2])) return err;
    }
}

int load_nbeleg(Loader& l) {
    int16_t mode = 0;
    int err = take_word(l, mode);
    if (err || mode == NICHT) return err;
    return unmask(send_records(l, mode));
}

int load_end(Loader& l) {
    uint8_t tail[MENU_BLOCKS_SIZE + END_MARK_SIZE];
    if (int err = take(l, tail, sizeof tail)) return err;
    const uint8_t* mark = tail + MENU_BLOCKS_SIZE;
    for (uint16_t i = 0; i < END_MARK_SIZE; ++i)
        if (mark[i] != END_MARK[i]) return LOAD_BAD_END;
    return 0;
}

int load_sections(Loader& l) {
    int err = load_filter(l);
    if (!err) err = load_hotkey(l);
    if (!err) err = load_mouse(l);
    if (!err) err = load_list(l, TNA_CALLS);
    if (!err) err = load_list(l, TNI_CALLS);
    if (!err) err = load_nbeleg(l);
    if (!err) err = load_end(l);
    return err;
}

}  // namespace

int einstell(const char* byDatNam) {
    if (ISQMINST() == QMNONE) return LOAD_NO_CONTROLLER;
    Loader l;
    l.ret = 0;
    if (int err = open_data_file(byDatNam, pc::OPEN_READ, l.h)) return err;
    int stop = measure_file(l);
    if (!stop) stop = load_sections(l);
    pc::dos_close(l.h);
    int result = stop ? stop : l.ret;
    if (result == 0) call(FKT_WIN_LOADED);
    return result;
}

}  // namespace up
