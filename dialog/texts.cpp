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

int LoadTexts(DialogData& d) {
    int used = 0;
    for (int i = 0; i < TEXT_COUNT; ++i) {
        up::OutDat rec{};
        if (up::GetText(d.strOutNam, FIRST_TEXT + i, &rec) != 0) return TEXT_MISSING;
        int len = rec.iTxtLan;
        if (len < 0) len = 0;
        if (len > up::TEXT_LEN_MAX) len = up::TEXT_LEN_MAX;
        rec.Text[len] = 0;
        BreakLines(rec.Text);
        if (used > TEXT_POOL_LIMIT) return TEXTS_TOO_LONG;
        d.pTex[i] = uint16_t(used);
        for (int k = 0; k <= len; ++k) d.Tx[used + k] = rec.Text[k];
        used += len + 1;
    }
    return 0;
}

}  // namespace dialog
