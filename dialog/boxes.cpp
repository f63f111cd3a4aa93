#include "dialog/boxes.h"

#include <new>

#include "dialog/commands.h"
#include "dialog/program_data.h"
#include "dialog/qm_dialo.h"
#include "tv/tv.h"

namespace dialog {

using namespace tv;

namespace {

// A gray dialog with a title of at most 79 characters and the help context
// of the boxes.
TDialog* newBox(const TRect& bounds, int titleText) {
    char title[BOX_TEXT_SIZE];
    CopyCut(title, text(titleText), sizeof title);
    auto* d = new TDialog(bounds, title);
    d->helpCtx = hcMessageBox;
    return d;
}

void insertMessage(TDialog* d, const TRect& bounds, const char* message) {
    char msg[BOX_TEXT_SIZE];
    CopyCut(msg, message, sizeof msg);
    d->insert(new TStaticText(bounds, msg));
}

void insertButton(TDialog* d, const TRect& bounds, const char* title, ushort command) {
    char t[BOX_BUTTON_SIZE];
    CopyCut(t, title, sizeof t);
    d->insert(new TButton(bounds, t, command, bfNormal));
}

// Runs a box modally on the desktop; cmCancel when it cannot be shown.
ushort runBox(TDialog* d) {
    if (!TProgram::application->validView(d)) return cmCancel;
    ushort c = TProgram::deskTop->execView(d);
    destroy(d);
    return c;
}

}  // namespace

void CopyCut(char* dst, const char* src, size_t capacity) {
    size_t n = 0;
    if (src)
        for (; n + 1 < capacity && src[n]; ++n) dst[n] = src[n];
    dst[n] = 0;
}

TDialog* NewFehlerBox(const char* message) {
    TDialog* d = newBox(TRect(14, 5, 65, 14), 210);
    insertMessage(d, TRect(5, 2, 46, 5), message);
    insertButton(d, TRect(17, 6, 33, 8), text(137), cmOK);
    return d;
}

TDialog* NewJaNeBox(const char* message, const char* yes, const char* no) {
    TDialog* d = newBox(TRect(10, 5, 69, 14), 210);
    insertMessage(d, TRect(5, 2, 54, 5), message);
    insertButton(d, TRect(9, 6, 25, 8), yes, cmYes);
    insertButton(d, TRect(34, 6, 50, 8), no, cmNo);
    return d;
}

TDialog* NewAboutBox() {
    TDialog* d = newBox(TRect(19, 3, 59, 18), 212);
    insertButton(d, TRect(13, 11, 27, 13), text(137), cmOK);
    return d;
}

THelpFile* OpenHelpFile(int failText) {
    auto* stream = new (std::nothrow) fpstream(data().HelpFilNam, std::ios::in | std::ios::binary);
    if (!stream) {
        messageBox(text(failText), mfError | mfOKButton);
        return nullptr;
    }
    // Whether the file opened is not asked: the help file of a stream that
    // failed has no topics, and the window says that there is no help.
    return new THelpFile(*stream);
}

void TQmDial::FehlerBox(const char* message) { runBox(NewFehlerBox(message)); }

int TQmDial::JaNeBox(const char* message, const char* yes, const char* no) {
    return runBox(NewJaNeBox(message, yes, no)) == cmYes ? 1 : 0;
}

void TQmDial::AboutBox() { runBox(NewAboutBox()); }

void TQmDial::HelpBox(ushort context) {
    THelpFile* file = OpenHelpFile(211);
    if (!file) return;
    auto* window = new THelpWindow(file, context);
    window->helpCtx = context == hcHelpTopics ? hcHelpWindow : hcHelpTopics;
    if (TProgram::application->validView(window)) {
        TProgram::application->execView(window);
        destroy(window);
    }
}

}  // namespace dialog
