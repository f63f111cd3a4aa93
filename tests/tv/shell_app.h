// An application shaped like the configuration program: a menu with Alt hot
// keys and shortcuts, status line definitions chosen by help-context range,
// hints per help context, and right mouse clicks taken out of the input.
#pragma once
#include <vector>

#include "tv/tv.h"

namespace tvtest {

// Provides an application whose menu, status line and hints are tied to these numbers, and an
// input line that logs keys. An event first passes getEvent, which may empty a mouse press, and
// then handleEvent, where the base class goes first and leftover commands are recorded. The help
// context in force selects both the status line items and the hint. Nothing here empties the
// recorded commands, so a caller that runs the application twice clears them in between.
constexpr tv::ushort cmNewFile = 110, cmOpenFile = 112, cmUsers = 113, cmOptions = 122, cmAbout = 134;
constexpr tv::ushort hcCapture = 910, hcFiles = 1040, hcUsers = 1050, hcOptions = 1110;

class HintLine : public tv::TStatusLine {
public:
    using TStatusLine::TStatusLine;
    const char* hint(tv::ushort ctx) override {
        switch (ctx) {
            case hcCapture: return "Press the key to capture";
            case hcFiles: return "Choose a settings file";
            case hcUsers: return "Edit the users";
            default: return "";
        }
    }
};

class ShellApp : public tv::TApplication {
public:
    // The init functions are static because the base classes use them during construction, before
    // leftOnly and commands exist.
    explicit ShellApp(bool leftButtonOnly = true)
        : TProgInit(&ShellApp::initStatusLine, &ShellApp::initMenuBar, &TApplication::initDeskTop),
          leftOnly(leftButtonOnly) {
        // Falls in the range 1002 to 1005 below, the one with Alt-X Quit.
        helpCtx = 1005;
    }

    static tv::TStatusLine* initStatusLine(tv::TRect r) {
        using namespace tv;
        r.a.y = r.b.y - 1;
        // Each item belongs to the nearest TStatusDef to its left. An item with a null text works
        // by its key but is not drawn. hcCapture (910) lies in none of the ranges, so F1 and F10
        // are not taken there and reach the focused field; hcFiles (1040) falls in the last range.
        return new HintLine(r, *new TStatusDef(1000, 1001) + *new TStatusItem(nullptr, kbF10, cmMenu) +
                                   *new TStatusDef(1002, 1005) + *new TStatusItem("~Alt-X~ Quit", kbAltX, cmQuit) +
                                   *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                   *new TStatusItem(nullptr, kbF10, cmMenu) + *new TStatusDef(1006, 0xFFFF) +
                                   *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                   *new TStatusItem(nullptr, kbF10, cmMenu));
    }

    static tv::TMenuBar* initMenuBar(tv::TRect r) {
        using namespace tv;
        r.b.y = r.a.y + 1;
        // Items and separators join the nearest submenu to their left, so their order here is the
        // order on screen.
        return new TMenuBar(r, *new TSubMenu("~D~ata", kbAltD) +
                                   *new TMenuItem("~N~ew file", cmNewFile, kbF2, hcFiles, "F2") +
                                   *new TMenuItem("~O~pen file", cmOpenFile, kbF3, hcFiles, "F3") + newLine() +
                                   *new TMenuItem("~U~sers", cmUsers, kbF4, hcUsers, "F4") + newLine() +
                                   *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X") +
                                   *new TSubMenu("~O~ptions", kbAltO) +
                                   *new TMenuItem("~G~eneral", cmOptions, kbAltA, hcOptions, "Alt-A") +
                                   *new TMenuItem("~A~bout", cmAbout, kbAltI, hcNoContext));
    }

    void getEvent(tv::TEvent& e) override {
        TApplication::getEvent(e);
        // Only presses are dropped; releases pass. The comparison is for equality, so a press with
        // both buttons down is dropped too.
        if (leftOnly && e.what == tv::evMouseDown && e.mouse.buttons != tv::mbLeftButton) e.what = tv::evNothing;
    }

    void handleEvent(tv::TEvent& e) override {
        TApplication::handleEvent(e);
        // The base class has already cleared what it handled itself, so this sees only the
        // leftovers.
        if (e.what == tv::evCommand && e.message.command >= 100) {
            commands.push_back(e.message.command);
            clearEvent(e);
        }
    }

    bool leftOnly;
    std::vector<tv::ushort> commands;
};

// An input line that notes the keys that reach it.
class KeyNotingLine : public tv::TInputLine {
public:
    // Holds a reference: the vector must outlive the view, and several lines may log into the same
    // one.
    KeyNotingLine(const tv::TRect& r, int maxLen, std::vector<tv::ushort>& keys) : TInputLine(r, maxLen), keys(keys) {}
    void handleEvent(tv::TEvent& e) override {
        // Noted before the base class runs, since that may clear the event.
        if (e.what == tv::evKeyDown) keys.push_back(e.keyDown.keyCode);
        TInputLine::handleEvent(e);
    }
    std::vector<tv::ushort>& keys;
};

}  // namespace tvtest
