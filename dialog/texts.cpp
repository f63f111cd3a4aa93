#include "dialog/texts.h"

#include "up/gettext.h"

namespace dialog {

void BreakLines(char* s) {
    for (; s[0]; ++s)
        if (s[0] == '\\' && s[1] == 'n') {
            s[0] = ' ';
            s[1] = '\n';
            ++s;
        }
}

namespace {

struct Pool {
    DialogData& d;
    int used;
};

int add_text(void* context, int n, up::OutDat& rec) {
    Pool& p = *static_cast<Pool*>(context);
    int len = rec.iTxtLan;
    if (len < 0) len = 0;
    if (len > up::TEXT_LEN_MAX) len = up::TEXT_LEN_MAX;
    rec.Text[len] = 0;
    BreakLines(rec.Text);
    if (p.used > TEXT_POOL_LIMIT) return TEXTS_TOO_LONG;
    p.d.pTex[n - FIRST_TEXT] = uint16_t(p.used);
    for (int k = 0; k <= len; ++k) p.d.Tx[p.used + k] = rec.Text[k];
    p.used += len + 1;
    return 0;
}

}  // namespace

// Through one open handle: the file is opened once, not once per text.
int LoadTexts(DialogData& d) {
    Pool pool{d, 0};
    int r = up::GetTexts(d.strOutNam, FIRST_TEXT, TEXT_COUNT, &add_text, &pool);
    if (r == TEXTS_TOO_LONG) return r;
    return r ? TEXT_MISSING : 0;
}

}  // namespace dialog
