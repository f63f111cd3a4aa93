#include "up/aktueins.h"

#include <stdint.h>

#include "pc/dos.h"
#include "up/dosfile.h"
#include "up/eidaform.h"

namespace up {

namespace {

// Internal error: a merged section would pass what the loader and the
// controller take (result 400).
constexpr int OVER_LIMIT = -1;

// NO_FILE as the active file reads as a file with every section absent; as
// the output it makes the merge a check that writes nothing.
struct Merge {
    uint16_t act;  // the active-settings file
    uint16_t neu;  // the settings file being activated
    uint16_t out;  // the temporary file
    int err;
    int32_t total;    // running total of the merged reassignment list
    int32_t records;  // reassignment records written, and their key words
    int32_t words;
    uint8_t buf[512];
};

bool ok(const Merge& m) { return m.err == 0; }

// Sections the merge writes must be loadable whole: the controller's tables
// and the loader's fixed-size menu blocks are the limits.
void limit(Merge& m, int32_t count, int32_t most) {
    if (ok(m) && count > most) m.err = OVER_LIMIT;
}

uint16_t take(Merge& m, uint16_t from) {
    uint16_t w = 0;
    if (ok(m) && from != NO_FILE) m.err = read_word(from, w);
    return w;
}

int16_t take_count(Merge& m, uint16_t from) {
    int16_t n = int16_t(take(m, from));
    if (ok(m) && n < 0) m.err = ERR_BAD_DATA;
    return ok(m) ? n : 0;
}

void put(Merge& m, uint16_t w) {
    if (ok(m) && m.out != NO_FILE) m.err = write_word(m.out, w);
}

// Moves `bytes` bytes of `from` to the output, or reads past them.
void pass(Merge& m, uint16_t from, uint32_t bytes, bool keep = true) {
    if (ok(m) && from != NO_FILE) m.err = pass_bytes(from, keep ? m.out : NO_FILE, bytes, m.buf, sizeof m.buf);
}

bool adds(int16_t mode) { return mode != NICHT && mode != NEU; }

// A list section head: mode, and when present the held-back tail (key lists
// only) and the count.
struct ListHead {
    int16_t mode;
    uint16_t rest;
    int16_t n;
};

ListHead take_head(Merge& m, uint16_t from, bool has_rest) {
    ListHead h{int16_t(take(m, from)), 0, 0};
    if (h.mode != NICHT) {
        if (has_rest) h.rest = take(m, from);
        h.n = take_count(m, from);
    }
    return h;
}

void put_head(Merge& m, int16_t mode, const ListHead& h, int16_t n, bool has_rest) {
    put(m, uint16_t(mode));
    if (mode == NICHT) return;
    if (has_rest) put(m, h.rest);
    put(m, uint16_t(n));
}

// Filter (entries of one scan byte and one shift word, stored as two runs)
// and key lists (one word per entry); `most` entries fit the controller.
void merge_list(Merge& m, bool is_filter, int16_t most) {
    bool has_rest = !is_filter;
    ListHead a = take_head(m, m.act, has_rest);
    ListHead n = take_head(m, m.neu, has_rest);
    if (!ok(m)) return;
    uint32_t entry_size = is_filter ? 3 : 2;
    if (n.mode == NICHT) {
        limit(m, a.n, most);
        put_head(m, a.mode, a, a.n, has_rest);
        pass(m, m.act, a.n * entry_size);
        return;
    }
    if (!adds(n.mode) || a.mode == NICHT) {
        limit(m, n.n, most);
        put_head(m, NEU, n, n.n, has_rest);
        pass(m, m.act, a.n * entry_size, false);
        pass(m, m.neu, n.n * entry_size);
        return;
    }
    int32_t sum = int32_t(a.n) + n.n;
    limit(m, sum, most);
    if (!ok(m)) return;
    put_head(m, NEU, n, int16_t(sum), has_rest);
    if (is_filter) {
        pass(m, m.act, uint32_t(a.n));
        pass(m, m.neu, uint32_t(n.n));
        pass(m, m.act, uint32_t(a.n) * 2);
        pass(m, m.neu, uint32_t(n.n) * 2);
    } else {
        pass(m, m.act, uint32_t(a.n) * 2);
        pass(m, m.neu, uint32_t(n.n) * 2);
    }
}

// Hot key (two words) and mouse flag (one word): the new value when present.
void merge_single(Merge& m, int words) {
    uint16_t a[3] = {}, n[3] = {};
    a[0] = take(m, m.act);
    for (int i = 1; i <= words && a[0]; ++i) a[i] = take(m, m.act);
    n[0] = take(m, m.neu);
    for (int i = 1; i <= words && n[0]; ++i) n[i] = take(m, m.neu);
    if (n[0]) {
        put(m, 1);
        for (int i = 1; i <= words; ++i) put(m, n[i]);
    } else {
        put(m, a[0]);
        for (int i = 1; i <= words && a[0]; ++i) put(m, a[i]);
    }
}

// Reassignment records of one file up to its end record. `keep` writes the
// records, `keep_end` the end record too; `count` adds every head to the total.
void pass_records(Merge& m, uint16_t from, bool keep, bool keep_end, bool count) {
    while (ok(m)) {
        uint16_t scan = take(m, from), stat = take(m, from);
        int16_t len = take_count(m, from);
        if (!ok(m)) return;
        bool end = scan == 0 && stat == 0 && len == 0;
        if (count) {
            m.total += len + 6;
            if (m.total > NBELEG_WORDS) {
                m.err = OVER_LIMIT;
                return;
            }
        }
        if (keep && !end) {
            limit(m, ++m.records, NBELEG_MAX);
            limit(m, m.words += len, NBELEG_WORDS);
        }
        if (end ? keep_end : keep) {
            put(m, scan);
            put(m, stat);
            put(m, uint16_t(len));
        }
        if (end) return;
        pass(m, from, uint32_t(len) * 2, keep);
    }
}

void merge_nbeleg(Merge& m) {
    int16_t a = int16_t(take(m, m.act));
    int16_t n = int16_t(take(m, m.neu));
    if (!ok(m)) return;
    put(m, uint16_t(n != NICHT ? int16_t(NEU) : a));
    m.total = m.records = m.words = 0;
    // Only adding can grow the list beyond what one file holds, so only an
    // adding merge counts: replacing takes any list the writers produce.
    if (a != NICHT) {
        if (n == NICHT) pass_records(m, m.act, true, true, false);
        else if (adds(n)) pass_records(m, m.act, true, false, true);
        else pass_records(m, m.act, false, false, false);
    }
    if (n != NICHT) pass_records(m, m.neu, true, true, adds(n));
}

// The loader reads each block as 84 bytes, whatever its length word says.
void merge_menu_block(Merge& m) {
    uint16_t a_flag = take(m, m.act), a_len = take(m, m.act);
    uint16_t n_flag = take(m, m.neu), n_len = take(m, m.neu);
    bool use_new = n_flag != 0 || m.act == NO_FILE;
    if (ok(m) && (use_new ? n_len : a_len) != MENU_PATH_LEN) m.err = OVER_LIMIT;
    put(m, use_new ? n_flag : a_flag);
    put(m, use_new ? n_len : a_len);
    pass(m, m.act, a_len, !use_new);
    pass(m, m.neu, n_len, use_new);
}

void merge_all(Merge& m) {
    merge_list(m, true, FILTER_MAX);
    merge_single(m, 2);
    merge_single(m, 1);
    merge_list(m, false, TNA_MAX);
    merge_list(m, false, TNI_MAX);
    merge_nbeleg(m);
    merge_menu_block(m);
    merge_menu_block(m);
    if (ok(m) && m.out != NO_FILE) m.err = write_exact(m.out, END_MARK, END_MARK_SIZE);
}

// The settings file byte for byte, once a merge onto nothing has found every
// section loadable.
void copy_whole(Merge& m) {
    uint16_t out = m.out, act = m.act;
    m.out = m.act = NO_FILE;
    merge_all(m);
    m.out = out, m.act = act;
    uint32_t start = 0;
    if (ok(m)) m.err = pc::dos_seek(m.neu, pc::SEEK_FROM_START, 0, start);
    while (ok(m)) {
        uint16_t done = 0;
        m.err = pc::dos_read(m.neu, m.buf, sizeof m.buf, done);
        if (m.err || done == 0) return;
        if ((m.err = write_exact(m.out, m.buf, done))) return;
    }
}

int fail(const Merge& m) { return m.err == OVER_LIMIT ? EIDA_FILE_ERROR : EIDA_FILE_ERROR + m.err; }

// Puts the temporary file in the place of the active-settings file.
int replace_active(const char* active, const char* temp) {
    uint16_t attr = 0;
    bool have_attr = pc::dos_get_attributes(active, attr) == 0;
    if (have_attr && attr != 0) pc::dos_set_attributes(active, 0);
    if (int err = pc::dos_delete(active)) {
        if (have_attr && attr != 0) pc::dos_set_attributes(active, attr);
        pc::dos_delete(temp);
        return EIDA_FILE_ERROR + err;
    }
    if (pc::dos_rename(temp, active)) return EIDA_RENAMED;
    if (have_attr && attr != 0) pc::dos_set_attributes(active, attr);
    return 0;
}

}  // namespace

int AktuEins(const char* byAkDat, const char* byDatNam) {
    Merge m{};
    m.act = m.neu = m.out = NO_FILE;
    char temp[80];
    if ((m.err = create_temp_beside(byAkDat, temp, m.out))) return fail(m);
    if ((m.err = open_data_file(byDatNam, pc::OPEN_READ, m.neu))) {
        discard_file(m.out, temp);
        return fail(m);
    }
    int open_err = open_data_file(byAkDat, pc::OPEN_READ, m.act);
    if (open_err == pc::DOSERR_FILE_NOT_FOUND) {
        copy_whole(m);
    } else if (open_err) {
        m.err = open_err;
    } else {
        merge_all(m);
        pc::dos_close(m.act);
    }
    pc::dos_close(m.neu);
    int close_err = pc::dos_close(m.out);
    if (ok(m)) m.err = close_err;
    if (!ok(m)) {
        pc::dos_delete(temp);
        return fail(m);
    }
    if (open_err == pc::DOSERR_FILE_NOT_FOUND) return pc::dos_rename(temp, byAkDat) ? EIDA_RENAMED : 0;
    return replace_active(byAkDat, temp);
}

}  // namespace up
