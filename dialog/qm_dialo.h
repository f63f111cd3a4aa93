// The configuration program's application: menu bar, desktop and status
// line; every function is a modal dialog opened from the menu.
#pragma once
#include "tv/program.h"

namespace tv {
class TMenuBar;
class TStatusLine;
}  // namespace tv

namespace dialog {

constexpr tv::ushort SAFETY_POOL_SIZE = 6144;

class TQmDial : public tv::TApplication {
public:
    TQmDial();
    ~TQmDial() override;
    // Right and middle mouse buttons are dropped; cmHelp opens the help window
    // at the focused view's help context, one at a time.
    void getEvent(tv::TEvent& event) override;
    void handleEvent(tv::TEvent& event) override;
    // The application palette of the mode followed by the help window's colours.
    const tv::TPalette& getPalette() const override;
    void outOfMemory() override;

    static tv::TMenuBar* initMenuBar(tv::TRect r);
    static tv::TStatusLine* initStatusLine(tv::TRect r);

    // The small boxes every dialog uses (dialog/boxes.cpp). They run on the
    // running application and need no object of their own.
    static void FehlerBox(const char* message);
    // 1 for the first button; 0 for the second, Esc or closing.
    static int JaNeBox(const char* message, const char* yes, const char* no);
    static void HelpBox(tv::ushort context);
    static void AboutBox();

    // Settings files (dialog/file_boxes.cpp) and options (dialog/option_boxes.cpp).
    void OpenNEiDaBox();
    void OpenOEiDaBox();
    void DateiInfoBox();
    void AOptionBox();
    // The key criteria TKrit; also run by the criteria buttons of other dialogs.
    void TOptionBox();

    // Users (dialog/user_boxes.cpp): the list with New and Delete, a new
    // user, and deleting the named user after the user's password.
    void ListUserBox();
    void NewUserBox();
    void DelUserBox(const char* name);

    // Key reassignments (dialog/reassign_boxes.cpp): the list of reassigned
    // keys, and capturing new ones; TastNeBelBox appends to the arrays of
    // NeuBelegBox and raises `count`.
    void NeuBelegBox();
    void TastNeBelBox(tv::uchar* byScan, tv::ushort* wStat, tv::ushort** wTxt, int* lens, int& count);
    // Macro file (dialog/macro_box.cpp): records a key list into a new macro file.
    void EMakroBox();

    // Filter list and keyboard lock (dialog/filter_boxes.cpp, dialog/lock_box.cpp).
    void TastSperrBox();
    void VerriegelBox();

private:
    void ListUser();
};

}  // namespace dialog
