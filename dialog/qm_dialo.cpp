#include "dialog/qm_dialo.h"

#include "dialog/boxes.h"
#include "dialog/commands.h"
#include "dialog/program_data.h"
#include "dialog/program_start.h"
#include "dialog/statuszeile.h"
#include "tv/tv.h"

namespace dialog {

using namespace tv;

namespace {

TMenuItem& item(int txt, ushort cmd, ushort key, ushort hc, int hint) {
    return *new TMenuItem(text(txt), cmd, key, hc, hint ? text(hint) : nullptr);
}

}  // namespace

TQmDial::TQmDial() : TProgInit(&TQmDial::initStatusLine, &TQmDial::initMenuBar, &TApplication::initDeskTop) {
    helpCtx = hcApplication;
    TVMemMgr::resizeSafetyPool(SAFETY_POOL_SIZE);
}

TQmDial::~TQmDial() = default;

TMenuBar* TQmDial::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(
        r, *new TSubMenu(text(114), kbAltD) + item(115, cmOpenNEiDa, kbF2, hcSettingsFile, 214) +
               item(116, cmOpenOEiDa, kbF3, hcSettingsFile, 215) + newLine() +
               item(117, cmListUser, kbF4, hcUsers, 216) + newLine() + item(118, cmEMakro, kbF5, hcMacro, 217) +
               newLine() + item(119, cmQuit, kbAltX, hcNoContext, 232) +
               *new TSubMenu(text(120), kbAltB) + item(121, cmDateiInfo, kbF6, hcFileInfo, 218) + newLine() +
               item(122, cmTastSperr, kbF7, hcFilter, 219) + item(123, cmNeuBeleg, kbAltF7, hcReassign, 220) +
               newLine() + item(124, cmVerriegel, kbF9, hcLock, 221) +
               *new TSubMenu(text(125), kbAltO) + item(126, cmAOption, kbAltA, hcOptions, 223) +
               item(127, cmTOption, kbAltT, hcKeyCriteria, 231) +
               *new TSubMenu(text(128), kbAltH) + item(129, cmHilfe1020, kbF1, hcMessageBox, 213) +
               item(130, cmHilfe1010, kbAltS, hcHelpTopics, 0) + item(131, cmHilfe1030, kbAltG, hcGettingStarted, 226) +
               newLine() + item(132, cmAbout, kbAltI, hcNoContext, 0));
}

TStatusLine* TQmDial::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    return new StatusZeile(r, *new TStatusDef(1000, 1001) + *new TStatusItem(nullptr, kbF10, cmMenu) +
                                  *new TStatusDef(1002, 1005) + *new TStatusItem(text(133), kbAltX, cmQuit) +
                                  *new TStatusItem(text(134), kbF1, cmHelp) +
                                  *new TStatusItem(nullptr, kbF10, cmMenu) + *new TStatusDef(1006, 0xFFFF) +
                                  *new TStatusItem(text(134), kbF1, cmHelp) +
                                  *new TStatusItem(nullptr, kbF10, cmMenu));
}

void TQmDial::getEvent(TEvent& event) {
    TApplication::getEvent(event);
    if (event.what == evMouseDown && event.mouse.buttons != mbLeftButton) event.what = evNothing;
    DialogData& d = data();
    if (event.what != evCommand || event.message.command != cmHelp || d.bHelp) return;
    d.bHelp = 1;
    THelpFile* file = OpenHelpFile(100);
    if (file) {
        auto* window = new THelpWindow(file, getHelpCtx());
        window->helpCtx = hcHelpWindow;
        if (validView(window)) {
            execView(window);
            destroy(window);
        }
    }
    clearEvent(event);
    d.bHelp = 0;
}

void TQmDial::handleEvent(TEvent& event) {
    TApplication::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmOpenNEiDa: OpenNEiDaBox(); break;
        case cmOpenOEiDa: OpenOEiDaBox(); break;
        case cmListUser: ListUser(); break;
        case cmEMakro: EMakroBox(); break;
        case cmDateiInfo: DateiInfoBox(); break;
        case cmTastSperr: TastSperrBox(); break;
        case cmNeuBeleg: NeuBelegBox(); break;
        case cmVerriegel: VerriegelBox(); break;
        case cmAOption: AOptionBox(); break;
        case cmTOption: TOptionBox(); break;
        case cmHilfe1010: HelpBox(hcHelpTopics); break;
        case cmHilfe1030: HelpBox(hcGettingStarted); break;
        case cmHilfe1020: HelpBox(hcMessageBox); break;
        case cmAbout: AboutBox(); break;
        default: return;
    }
    clearEvent(event);
}

// Finds or creates the user file, then shows the user list.
void TQmDial::ListUser() {
    if (int err = LocateUserFile(data())) return FehlerBox(text(err));
    ListUserBox();
}

const TPalette& TQmDial::getPalette() const {
    static const TPalette* palettes[3] = {};
    const TPalette*& p = palettes[appPalette];
    if (!p) p = new TPalette(tv::appPalette(appPalette), helpColours(appPalette));
    return *p;
}

void TQmDial::outOfMemory() { messageBox(text(135), mfError | mfOKButton); }

}  // namespace dialog
