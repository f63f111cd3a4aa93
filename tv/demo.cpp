/*
 * Runs a small application whose commands come from its menu bar and status line. Events pass
 * through getEvent first, where a help command is taken out and answered with a modal help window;
 * other commands reach handleEvent, which opens the dialog or a message box. The dialog's controls
 * copy their values into a flat byte record, which is read back through DemoRecord, so the order
 * of insertion and the layout of that struct must agree.
 */
#include "tv/demo.h"

#include <cstring>
#include <string>

#include "rt/path.h"
#include "sim/dos/programs.h"
#include "tv/tv.h"

namespace tv {

namespace {

// These lie above the standard commands and below 256, so a TCommandSet can hold them.
constexpr ushort cmDemoDialog = 100;
constexpr ushort cmDemoMessage = 101;
constexpr ushort cmDemoAbout = 102;
constexpr ushort hcDemoApp = 1;
constexpr ushort hcDemoDialog = 10;
constexpr ushort hcDemoName = 11;
constexpr ushort hcDemoMenu = 20;

// The record of the demo dialog, in the order its controls are inserted.
struct DemoRecord {
    // Byte arrays keep the 16-bit cluster values free of padding: `name` takes bytes 0 to 30,
    // `style` starts at 31 and `align` at 33, 35 bytes in all. A ushort member would normally be
    // moved to offset 32 and no longer match the dialog's data.
    char name[31];
    uchar style[2];
    uchar align[2];
};

class DemoApp : public TApplication {
public:
    DemoApp() : TProgInit(&DemoApp::initStatusLine, &DemoApp::initMenuBar, &TApplication::initDeskTop) {
        helpCtx = hcDemoApp;
    }

    static TStatusLine* initStatusLine(TRect r) {
        // Keeps just the bottom row: with rows 0 to 24, r.b.y is 25 and r.a.y becomes 24.
        r.a.y = r.b.y - 1;
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                      *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                      *new TStatusItem("~F2~ Dialog", kbF2, cmDemoDialog) +
                                      *new TStatusItem(nullptr, kbF10, cmMenu));
    }

    static TMenuBar* initMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF, hcDemoMenu) +
                                   *new TMenuItem("~D~ialog...", cmDemoDialog, kbF2, hcDemoDialog, "F2") +
                                   *new TMenuItem("~M~essage...", cmDemoMessage, kbF3, hcDemoMenu, "F3") +
                                   newLine() + *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X") +
                                   *new TSubMenu("~H~elp", kbAltH, hcDemoMenu) +
                                   *new TMenuItem("~A~bout...", cmDemoAbout, kbNoKey, hcDemoMenu));
    }

    const TPalette& getPalette() const override {
        // Indexed by `appPalette`, so the entries must stay in the order apColor, apBlackWhite,
        // apMonochrome (0, 1, 2). They are built once, on the first call.
        static const TPalette palettes[] = {
            TPalette(tv::appPalette(apColor), helpColours(apColor)),
            TPalette(tv::appPalette(apBlackWhite), helpColours(apBlackWhite)),
            TPalette(tv::appPalette(apMonochrome), helpColours(apMonochrome)),
        };
        return palettes[appPalette];
    }

    // Help from anywhere, also inside dialogs; one help window at a time.
    void getEvent(TEvent& event) override {
        TApplication::getEvent(event);
        if (event.what != evCommand || event.message.command != cmHelp || helpShown) return;
        // Set before execView because the help window's own event loop can come back through
        // getEvent; F1 pressed there then passes by instead of opening another window.
        helpShown = true;
        char path[rt::PATH_CAPACITY] = "TVDEMO.HLP";
        rt::path_search("TVDEMO.HLP", path, sizeof path);
        auto* stream = new fpstream(path, std::ios::in | std::ios::binary);
        auto* window = new THelpWindow(new THelpFile(*stream), getHelpCtx());
        if (validView(window)) {
            execView(window);
            destroy(window);
        }
        // The command has been answered, so the caller gets an empty event and no view sees
        // cmHelp.
        clearEvent(event);
        helpShown = false;
    }

    void handleEvent(TEvent& event) override {
        TApplication::handleEvent(event);
        if (event.what != evCommand) return;
        switch (event.message.command) {
            case cmDemoDialog: demoDialog(); break;
            case cmDemoMessage: messageBox("This is a message box.\nIt has two lines.", mfInformation | mfOKButton); break;
            case cmDemoAbout: messageBox("\x03TVDEMO\n\x03The text-mode kit at work", mfInformation | mfOKButton); break;
            // Returns without clearing, so commands not handled here stay in the event.
            default: return;
        }
        clearEvent(event);
    }

private:
    void demoDialog() {
        auto* d = new TDialog(TRect(0, 0, 52, 17), "Demo dialog");
        d->options |= ofCentered;
        d->helpCtx = hcDemoDialog;
        // The size includes the terminating null, which leaves 30 characters to type.
        auto* name = new TInputLine(TRect(3, 3, 34, 4), sizeof(DemoRecord::name));
        name->helpCtx = hcDemoName;
        d->insert(name);
        d->insert(new TLabel(TRect(2, 2, 20, 3), "~N~ame", name));
        auto* style = new TCheckBoxes(TRect(3, 6, 22, 8), new TSItem("~B~old", new TSItem("~I~talic", nullptr)));
        d->insert(style);
        d->insert(new TLabel(TRect(2, 5, 20, 6), "~S~tyle", style));
        auto* align = new TRadioButtons(TRect(25, 6, 46, 8), new TSItem("~L~eft", new TSItem("~R~ight", nullptr)));
        d->insert(align);
        d->insert(new TLabel(TRect(24, 5, 40, 6), "~A~lignment", align));
        auto* bar = new TScrollBar(TRect(34, 10, 35, 14));
        auto* list = new TListBox(TRect(3, 10, 34, 14), 1, bar);
        auto* items = new TCollection(10, 5);
        // newStr gives each entry its own new[] array, which is what TCollection::freeItem
        // releases; the literals themselves must not be put in.
        for (const char* s : {"First line", "Second line", "Third line", "Fourth line", "Fifth line", "Sixth line"})
            items->insert(newStr(s));
        list->newList(items);
        d->insert(list);
        d->insert(bar);
        d->insert(new TLabel(TRect(2, 9, 20, 10), "Li~s~t", list));
        d->insert(new TButton(TRect(38, 10, 49, 12), "O~K~", cmOK, bfDefault));
        d->insert(new TButton(TRect(38, 12, 49, 14), "Cancel", cmCancel, bfNormal));

        // Sized by the dialog and not by DemoRecord, since getData writes the data of all
        // controls, the list box among them. Only the leading bytes are then copied into the
        // struct.
        std::string rec(d->dataSize(), '\0');
        if (deskTop->execView(d) == cmOK) {
            d->getData(rec.data());
            DemoRecord r;
            std::memcpy(&r, rec.data(), sizeof r);
            std::string text = std::string("Hello, ") + (r.name[0] ? r.name : "nobody") + "!";
            // The low byte comes first. Each check box is one bit, so both marked gives 3 and adds
            // both lines; the radio buttons store an item number, so 0 is Left and 1 is Right.
            if (r.style[0] & 1) text += "\nBold";
            if (r.style[0] & 2) text += "\nItalic";
            text += r.align[0] ? "\nRight" : "\nLeft";
            // `text` holds its own copy of the name, so the dialog can go before the message
            // appears.
            destroy(d);
            messageBox(text.c_str(), mfInformation | mfOKButton);
            return;
        }
        destroy(d);
    }

    bool helpShown = false;
};

int tvdemo_main() {
    auto* app = new DemoApp;
    app->run();
    destroy(app);
    return 0;
}

}  // namespace

// tvdemo_main is local to this file, so other code reaches it through this image. The extern
// declaration in the header is what keeps this const from being local as well.
const pc::ProgramImage tvdemo_image{&tvdemo_main, 1024, 256};

void register_demo() { sim::programs().add("TVDEMO", tvdemo_image); }

}  // namespace tv
