#include "up/ausgabe.h"

#include "rt/conout.h"
#include "rt/string.h"
#include "up/gettext.h"

namespace up {

int Ausgabe(const char* byOutNam, int iRec) {
    OutDat record;
    if (GetText(byOutNam, iRec, &record) != 0) return 10;
    char text[80];
    rt::mem_copy(text, record.Text, size_t(record.iTxtLan));
    text[record.iTxtLan] = 0;
    rt::out_text("\n\n\t");
    rt::out_text(text);
    return 0;
}

}  // namespace up
