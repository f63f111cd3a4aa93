#include "up/einstell.h"

#include <stdint.h>

#include "pc/dos.h"
#include "up/dosfile.h"
#include "up/eidaform.h"
#include "up/isqminst.h"
#include "up/qmfkti15.h"

namespace up {

namespace {

// The loader's buffers hold the format's limits: 1024 entries or words.
constexpr int16_t BUF_ENTRIES = LIST_MAX;

struct Loader {
    uint16_t h;
    int ret;  // 400, 500 or 600 when a list filled up; loading goes on
    union {
        struct {
            uint8_t byScan[BUF_ENTRIES];
            uint16_t wStat[BUF_ENTRIES];
        } filter;
        uint16_t wTxt[BUF_ENTRIES];
    } buf;
};

// Reads exactly `count` bytes: 0, the DOS error, or 200 when the file ends.
int take(Loader& l, void* at, uint32_t count) {
    if (count == 0) return 0;
    int err = read_exact(l.h, at, uint16_t(count));
    return err == ERR_SHORT_READ ? LOAD_SHORT : err;
}

int take_word(Loader& l, int16_t& w) { return take(l, &w, 2); }

// A count that the buffers hold; anything else cannot be loaded.
int take_count(Loader& l, int16_t& n) {
    int err = take_word(l, n);
    if (!err && (n < 0 || n > BUF_ENTRIES)) err = LOAD_SHORT;
    return err;
}

int16_t call(uint8_t fkt, uint16_t par1 = 0, uint16_t par2 = 0) { return QMFKTI15(fkt, par1, par2); }

bool is_full(int16_t result) { return result > 0 && (result & ST_ANY_REFUSED) != 0; }

uint16_t widened(uint8_t scan) { return uint16_t(int16_t(int8_t(scan))); }

// Ends a section that masked the keyboard interrupt: checking on, IRQ 1
// unmasked, also when the section stopped part-way.
int unmask(int stop) {
    int16_t on = call(FKT_CHECK_ON);
    int16_t kbd = call(FKT_KBD_ON);
    if (stop) return stop;
    return (on || kbd) ? LOAD_CALL_FAILED : 0;
}

int send_filter(Loader& l, int16_t mode, int16_t n) {
    if (call(FKT_KBD_OFF)) return LOAD_CALL_FAILED;
    if (mode == NEU && call(FKT_FILTER_CLEAR)) return LOAD_CALL_FAILED;
    int err = take(l, l.buf.filter.byScan, uint32_t(n));
    if (!err) err = take(l, l.buf.filter.wStat, uint32_t(n) * 2);
    for (int16_t i = 0; i < n && !err; ++i) {
        int16_t r = call(FKT_FILTER_ADD, widened(l.buf.filter.byScan[i]), l.buf.filter.wStat[i]);
        if (is_full(r)) {
            l.ret = LOAD_FILTER_FULL;
            break;
        }
        if (r) err = LOAD_CALL_FAILED;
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
    if ((err = take(l, l.buf.wTxt, uint32_t(n) * 2))) return err;
    for (int16_t i = 0; i < n; ++i) {
        int16_t r = call(fkt.add, l.buf.wTxt[i]);
        if (is_full(r)) {
            l.ret = fkt.full;
            break;
        }
        if (r) return LOAD_CALL_FAILED;
    }
    return 0;
}

// One reassignment record after its head; 0 or a stopping result.
int send_record(Loader& l, int16_t scan, int16_t stat, int16_t n) {
    int16_t r = call(FKT_NEU_NEW, uint16_t(scan), uint16_t(stat));
    if (r) return is_full(r) ? LOAD_NEU_FULL : LOAD_CALL_FAILED;
    if (n < 0 || n > BUF_ENTRIES) return LOAD_SHORT;
    if (int err = take(l, l.buf.wTxt, uint32_t(n) * 2)) return err;
    for (int16_t i = 0; i < n; ++i) {
        r = call(FKT_NEU_APPEND, l.buf.wTxt[i]);
        if (r) return is_full(r) ? LOAD_POOL_FULL : LOAD_CALL_FAILED;
    }
    return 0;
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
    int stop = load_sections(l);
    pc::dos_close(l.h);
    int result = stop ? stop : l.ret;
    if (result == 0) call(FKT_WIN_LOADED);
    return result;
}

}  // namespace up
