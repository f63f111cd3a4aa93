// A line of screen cells (character low, attribute high) that a view fills
// and then writes with TView::writeLine or writeBuf.
#pragma once
#include "tv/objects.h"

namespace tv {

constexpr int maxViewWidth = 132;

class TDrawBuffer {
public:
    TDrawBuffer();
    // Each returns the number of cells written; nothing is written past the end.
    int moveChar(int indent, char c, ushort attr, int count);
    int moveStr(int indent, const char* str, ushort attr, int maxWidth = maxViewWidth);
    // `attrs` low byte for plain text, high byte for text between '~' marks.
    int moveCStr(int indent, const char* str, ushort attrs);
    int moveBuf(int indent, const void* source, ushort attr, int count);
    void putAttribute(int indent, ushort attr);
    void putChar(int indent, char c);
    ushort at(int indent) const { return data[indent]; }
    const ushort* cells() const { return data; }

private:
    ushort data[maxViewWidth];
};

}  // namespace tv
