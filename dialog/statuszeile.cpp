#include "dialog/statuszeile.h"

#include "dialog/commands.h"
#include "dialog/program_data.h"

namespace dialog {

namespace {

struct Hint {
    uint16_t helpCtx;
    int text;
};

constexpr Hint HINTS[] = {
    {hcMacroKeys, 104},    {hcFilterKeys, 104}, {hcReassignKeys, 104}, {hcLockKeys, 104},
    {hcSettingsFile, 105}, {hcUsers, 106},      {hcMacro, 107},        {hcFileInfo, 108},
    {hcFilter, 109},       {hcReassign, 110},   {hcLock, 111},         {hcOptions, 112},
    {hcKeyCriteria, 113},
};

}  // namespace

const char* StatusZeile::hint(tv::ushort aHelpCtx) {
    for (const Hint& h : HINTS)
        if (h.helpCtx == aHelpCtx) return text(h.text);
    return "";
}

}  // namespace dialog
