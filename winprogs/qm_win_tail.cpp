// The held-back tail QM_WIN types at start: the DOS controller tells through
// function 82 which kind of key list it played last and how many words at its
// end it held back; QM_WIN reads that list from the active-settings file.
#include "pc/dos.h"
#include "up/aktueins.h"
#include "up/dosfile.h"
#include "up/eidaform.h"
#include "up/eidasect.h"
#include "winprogs/qm_win.h"

namespace winprogs {

namespace {

int read_word(uint16_t in, uint16_t& w) {
    uint16_t done = 0;
    int err = pc::dos_read(in, &w, 2, done);
    return err ? err : done == 2 ? 0 : -1;
}

// Reads one key list (mode, rest, count, words) at the file position.
int read_list(uint16_t in, uint16_t* words, int capacity, int16_t& n, int16_t& rest) {
    uint16_t mode = 0, r = 0, count = 0;
    n = rest = 0;
    if (int err = read_word(in, mode)) return err;
    if (mode == up::NICHT) return 0;
    if (int err = read_word(in, r); err || (err = read_word(in, count))) return err ? err : -1;
    if (int16_t(count) < 0 || count > capacity) return -1;
    uint16_t done = 0;
    if (pc::dos_read(in, words, uint16_t(count * 2), done) || done != count * 2) return -1;
    n = int16_t(count);
    rest = int16_t(r);
    return 0;
}

}  // namespace

int read_played_list(const char* file, uint8_t kind, uint16_t* words, int capacity, int16_t& n, int16_t& rest) {
    uint16_t in = 0;
    if (pc::dos_open(file, 0, in)) return -1;
    uint8_t buf[256];
    up::SectionBuf sb{buf, sizeof buf};
    int err = up::pass_filter(in, up::NO_FILE, sb);
    if (!err) err = up::pass_flag_words(in, up::NO_FILE, 2);
    if (!err) err = up::pass_flag_words(in, up::NO_FILE, 1);
    if (!err) err = read_list(in, words, capacity, n, rest);  // after login
    if (!err && kind == PLAY_KIND_MACRO) err = read_list(in, words, capacity, n, rest);
    pc::dos_close(in);
    return err;
}

}  // namespace winprogs
