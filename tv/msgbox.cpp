/*
 * Builds a dialog from a text and a set of option bits, runs it and returns the command that ended
 * it. messageBox works out a centred rectangle from the length of the text and hands over to
 * messageBoxRect, which makes the views, runs the dialog and destroys it.
 */
#include "tv/msgbox.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tv/button.h"
#include "tv/dialog.h"
#include "tv/program.h"
#include "tv/statictext.h"

namespace tv {

const char* msgBoxTitles[4] = {"Warning", "Error", "Information", "Confirm"};
const char* msgBoxButtons[4] = {"~Y~es", "~N~o", "O~K~", "Cancel"};

namespace {

// These two tables and msgBoxButtons share one index, so a change of order must be made in all
// three.
constexpr ushort kButtonFlags[4] = {mfYesButton, mfNoButton, mfOKButton, mfCancelButton};
constexpr ushort kButtonCommands[4] = {cmYes, cmNo, cmOK, cmCancel};
constexpr int kButtonWidth = 10;
constexpr int kBoxWidth = 40;
constexpr int kBoxHeight = 9;
constexpr int kTextWidth = kBoxWidth - 6;

// How many lines the text takes at `width` columns (line feeds and word wrap).
int textLines(const char* msg, int width) {
    int lines = 0, col = 0;
    if (!msg || !*msg) return 1;
    for (const char* p = msg; *p; ++p) {
        if (*p == '\n') {
            ++lines;
            col = 0;
            continue;
        }
        if (++col > width) {
            ++lines;
            col = 1;
        }
    }
    return lines + 1;
}

}  // namespace

ushort messageBoxRect(const TRect& r, const char* msg, ushort aOptions) {
    auto* dialog = new TDialog(r, msgBoxTitles[aOptions & 0x3]);
    dialog->insert(new TStaticText(TRect(3, 2, dialog->size.x - 2, dialog->size.y - 3), msg));

    std::vector<TButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        if (!(aOptions & kButtonFlags[i])) continue;
        buttons.push_back(new TButton(TRect(0, 0, kButtonWidth, 2), msgBoxButtons[i], kButtonCommands[i], bfNormal));
    }
    // The last button has no gap after it. Two buttons take 2 * 11 - 1 = 21 columns, so in a box
    // 40 wide they start at 9 and 20.
    int total = int(buttons.size()) * (kButtonWidth + 1) - 1;
    int x = std::max((dialog->size.x - total) / 2, 1);
    for (TButton* b : buttons) {
        b->moveTo(x, dialog->size.y - 3);
        dialog->insert(b);
        x += kButtonWidth + 1;
    }

    // Boxes run on the application, so they work over the menu and over any dialog.
    TGroup* runner = TProgram::application;
    // Without an application nothing is shown and the answer is cmCancel.
    ushort result = runner ? runner->execView(dialog) : cmCancel;
    destroy(dialog);
    return result;
}

ushort messageBox(const char* msg, ushort aOptions) {
    int width = kBoxWidth;
    // Up to 3 lines fit the least height of 9; 5 lines give 11.
    int height = std::max(kBoxHeight, textLines(msg, kTextWidth) + 6);
    int screenW = TProgram::application ? TProgram::application->size.x : 80;
    int screenH = TProgram::application ? TProgram::application->size.y : 25;
    height = std::min(height, screenH);
    TRect r(0, 0, width, height);
    r.move((screenW - width) / 2, (screenH - height) / 2);
    return messageBoxRect(r, msg, aOptions);
}

}  // namespace tv
