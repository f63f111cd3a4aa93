// Creating and choosing the current settings file, and the box that shows
// which sections it holds.
#include "dialog/file_boxes.h"

#include <cstring>

#include "dialog/boxes.h"
#include "dialog/commands.h"
#include "dialog/inputlinecr.h"
#include "dialog/program_data.h"
#include "dialog/qm_dialo.h"
#include "rt/path.h"
#include "rt/string.h"
#include "tv/tv.h"
#include "up/eidaform.h"
#include "up/eidaread.h"
#include "up/makeind0.h"
#include "up/pfaddazu.h"

namespace dialog {

using namespace tv;

namespace {

constexpr int QUESTION_PART = 40;  // each of the three pieces of the overwrite question

// The name typed into the name box; cmCancel (and an empty name) when it was
// not confirmed.
ushort askName(int titleText, char (&name)[EIDA_NAME_SIZE]) {
    name[0] = 0;
    TDialog* d = NewEiDaBox(titleText);
    ushort c = RunDialog(d);
    if (!d) return cmCancel;
    if (c != cmCancel) d->getData(name);
    destroy(d);
    name[EIDA_NAME_SIZE - 1] = 0;
    return c;
}

// Appends at most `n` characters of `src` to `dst` of `capacity`.
void appendCut(char* dst, size_t capacity, const char* src, size_t n) {
    size_t at = std::strlen(dst);
    for (size_t i = 0; i < n && src[i] && at + 1 < capacity; ++i) dst[at++] = src[i];
    dst[at] = 0;
}

// The empty settings file at `path`; text 143 when it cannot be made. The
// menu file name MakEinD0 hands back is not needed here.
void createEmpty(const char* path) {
    char menuName[up::MENU_PATH_LEN];
    if (up::MakEinD0(path, menuName) != 0) TQmDial::FehlerBox(text(143));
}

// The found file is to become the new settings file: ask before emptying it.
void replaceExisting(const char* found) {
    char question[3 * QUESTION_PART + 1] = "";
    appendCut(question, sizeof question, text(141), QUESTION_PART);
    appendCut(question, sizeof question, found, QUESTION_PART);
    appendCut(question, sizeof question, text(142), QUESTION_PART);
    if (!TQmDial::JaNeBox(question, text(137), text(138))) return;
    rt::str_copy(data().szEiDaNam, found, sizeof data().szEiDaNam);
    createEmpty(data().szEiDaNam);
}

}  // namespace

TDialog* NewTextDialog(const TRect& bounds, int titleText, ushort helpCtx) {
    auto* d = new TDialog(bounds, text(titleText));
    d->helpCtx = helpCtx;
    return d;
}

void InsertTextButton(TDialog* d, const TRect& bounds, int titleText, ushort command) {
    d->insert(new TButton(bounds, text(titleText), command, bfNormal));
}

void InsertTextLabel(TDialog* d, const TRect& bounds, int labelText, TView* link) {
    d->insert(new TLabel(bounds, text(labelText), link));
}

ushort RunDialog(TDialog*& d) {
    if (!TProgram::application->validView(d)) {
        d = nullptr;
        return cmCancel;
    }
    return TProgram::deskTop->execView(d);
}

TDialog* NewEiDaBox(int titleText) {
    TDialog* d = NewTextDialog(TRect(15, 5, 63, 14), titleText, hcSettingsFile);
    InsertTextButton(d, TRect(6, 6, 22, 8), 137, cmOK);
    InsertTextButton(d, TRect(25, 6, 41, 8), 138, cmCancel);
    auto* name = new InputLineCR(TRect(4, 3, 44, 4), EIDA_NAME_SIZE);
    d->insert(name);
    InsertTextLabel(d, TRect(3, 2, 43, 3), 139, name);
    d->selectFirstField();
    return d;
}

TDialog* NewDateiInfoBox(const char* path, const uint16_t* info) {
    TDialog* d = NewTextDialog(TRect(12, 3, 68, 19), 171, hcFileInfo);
    d->insert(new TStaticText(TRect(3, 2, 31, 3), text(172)));
    d->insert(new TStaticText(TRect(8, 3, 50, 4), path));
    int shown = 0;
    for (int i = 0; i < DATINFO_LINES; ++i) {
        if (info[i] == 0) continue;
        d->insert(new TStaticText(TRect(6, 6 + shown, 50, 7 + shown), text(163 + i)));
        ++shown;
    }
    d->insert(new TStaticText(TRect(3, 5, 50, 6), text(shown ? 173 : 174)));
    InsertTextButton(d, TRect(20, 13, 34, 15), 137, cmOK);
    return d;
}

bool SameDirectory(const char* typed, const char* found) {
    rt::PathParts t, f;
    rt::path_split(typed, t);
    if (t.dir[0] == 0) return true;
    rt::path_split(found, f);
    return rt::str_icmp(t.dir, f.dir) == 0;
}

void TQmDial::OpenNEiDaBox() {
    char name[EIDA_NAME_SIZE];
    if (askName(136, name) == cmCancel) return;
    if (name[0] == 0) {
        FehlerBox(text(140));
        return;
    }
    char found[rt::PATH_CAPACITY];
    if (rt::path_search(name, found, sizeof found) && SameDirectory(name, found)) {
        replaceExisting(found);
        return;
    }
    // PlusPfad leaves its destination alone when it fails.
    if (up::PlusPfad(data().szEiDaNam, name) != 0) {
        FehlerBox(text(101));
        return;
    }
    createEmpty(data().szEiDaNam);
}

void TQmDial::OpenOEiDaBox() {
    char name[EIDA_NAME_SIZE];
    if (askName(144, name) == cmCancel) return;
    char found[rt::PATH_CAPACITY];
    if (!rt::path_search(name, found, sizeof found) || !SameDirectory(name, found)) {
        FehlerBox(text(145));
        return;
    }
    rt::str_copy(data().szEiDaNam, found, sizeof data().szEiDaNam);
}

void TQmDial::DateiInfoBox() {
    if (data().szEiDaNam[0] == 0) {
        FehlerBox(text(169));
        return;
    }
    uint16_t info[DATINFO_WORDS] = {};
    if (up::GetDatInfo(data().szEiDaNam, info) != 0) {
        FehlerBox(text(170));
        return;
    }
    TDialog* d = NewDateiInfoBox(data().szEiDaNam, info);
    RunDialog(d);
    if (d) destroy(d);
}

}  // namespace dialog
