// Help: topics of a help file, shown in a help window opened at a help
// context. The viewer wraps paragraphs to its width, moves between the cross
// references with Tab and Shift+Tab and follows one with Enter or a click.
//
// Help file layout (little-endian):
//   "QMHF", word version (1), word topic count N
//   N index entries: word context, long file offset of the topic
//   topic: word paragraph count, then per paragraph: byte flags (1: wrap to
//          the window width; 0: a line shown as it is), word length, text;
//          word cross-reference count, then per reference: word paragraph,
//          word offset in it, byte length, word context it leads to
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tv/scroller.h"
#include "tv/window.h"

namespace tv {

class ipstream;

constexpr char helpFileMagic[4] = {'Q', 'M', 'H', 'F'};
constexpr ushort helpFileVersion = 1;

struct TParagraph {
    bool wrap = true;
    std::string text;
};

struct TCrossRef {
    ushort paragraph = 0;
    ushort offset = 0;
    uchar length = 0;
    ushort ref = 0;  // the help context it leads to
};

class THelpTopic {
public:
    std::vector<TParagraph> paragraphs;
    std::vector<TCrossRef> crossRefs;

    int numLines(int width);
    std::string getLine(int line, int width);
    int getNumCrossRefs() const { return int(crossRefs.size()); }
    // Where reference `i` is shown at `width` columns: line and column.
    void getCrossRef(int i, TPoint& loc, uchar& length, ushort& ref, int width);

private:
    struct Line {
        int paragraph, start, end;
    };
    void layout(int width);
    int laidOutWidth = -1;
    std::vector<Line> lines;
};

class THelpFile : public TObject {
public:
    // Reads the index; the help file owns the stream from now on. A stream
    // that is not a help file gives a file without topics.
    explicit THelpFile(ipstream& s);
    ~THelpFile() override;
    // A new topic; one saying that there is no help when the context has none.
    THelpTopic* getTopic(ushort context);
    THelpTopic* invalidTopic();
    bool isValid() const { return valid; }
    int topicCount() const { return int(index.size()); }

    static const char* invalidContext;

private:
    ipstream* stream;
    std::map<ushort, uint32_t> index;
    bool valid = false;
};

class THelpViewer : public TScroller {
public:
    THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, THelpFile* aHelpFile,
                ushort context);
    ~THelpViewer() override;
    void changeBounds(const TRect& bounds) override;
    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void switchToTopic(ushort context);

    THelpFile* hFile;
    THelpTopic* topic = nullptr;
    int selected = 0;  // 1-based number of the selected cross reference, 0 for none

private:
    void makeSelectVisible(int sel);
    int refAt(TPoint contentPos);
};

class THelpWindow : public TWindow {
public:
    THelpWindow(THelpFile* hFile, ushort context);
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;

    static const char* helpWinTitle;
};

}  // namespace tv
