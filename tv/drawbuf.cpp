/*
 * Composes one row of character and attribute cells in memory, clipping at the buffer's ends. In
 * moveChar, moveStr and moveBuf an attribute of 0 means that the colours already in the cells
 * stay.
 */
#include "tv/drawbuf.h"

namespace tv {

namespace {
// The cast matters where char is signed: '\xB0' would extend to 0xFFB0 and spoil the attribute.
// With attribute 0x1F the cell is 0x1FB0.
ushort cell(char c, ushort attr) { return ushort(uchar(c) | (attr << 8)); }
bool inside(int indent) { return indent >= 0 && indent < maxViewWidth; }
}  // namespace

TDrawBuffer::TDrawBuffer() {
    for (ushort& c : data) c = 0x0720;
}

int TDrawBuffer::moveChar(int indent, char c, ushort attr, int count) {
    int n = 0;
    // The part left of the buffer is cut off: indent -2 with count 5 fills cells 0 to 2 and
    // returns 3.
    for (int i = indent < 0 ? 0 : indent; i < indent + count && inside(i); ++i, ++n) {
        if (attr) data[i] = cell(c, attr);
        else data[i] = ushort((data[i] & 0xFF00) | uchar(c));
    }
    return n;
}

int TDrawBuffer::moveStr(int indent, const char* str, ushort attr, int maxWidth) {
    int n = 0;
    if (!str) return 0;
    for (; str[n] && n < maxWidth && inside(indent + n); ++n) {
        int i = indent + n;
        data[i] = attr ? cell(str[n], attr) : ushort((data[i] & 0xFF00) | uchar(str[n]));
    }
    return n;
}

int TDrawBuffer::moveCStr(int indent, const char* str, ushort attrs) {
    if (!str) return 0;
    bool high = false;
    int n = 0;
    for (; *str; ++str) {
        if (*str == '~') {
            // The marks take no cell: "~F~ile" fills four, F with the high byte of `attrs` and
            // "ile" with the low one.
            high = !high;
            continue;
        }
        if (!inside(indent + n)) break;
        data[indent + n] = cell(*str, high ? ushort(attrs >> 8) : ushort(attrs & 0xFF));
        ++n;
    }
    return n;
}

int TDrawBuffer::moveBuf(int indent, const void* source, ushort attr, int count) {
    const uchar* s = static_cast<const uchar*>(source);
    int n = 0;
    for (; n < count && inside(indent + n); ++n) {
        int i = indent + n;
        data[i] = attr ? cell(char(s[n]), attr) : ushort((data[i] & 0xFF00) | s[n]);
    }
    return n;
}

void TDrawBuffer::putAttribute(int indent, ushort attr) {
    if (inside(indent)) data[indent] = ushort((data[indent] & 0x00FF) | (attr << 8));
}

void TDrawBuffer::putChar(int indent, char c) {
    if (inside(indent)) data[indent] = ushort((data[indent] & 0xFF00) | uchar(c));
}

}  // namespace tv
