// Basic kit types: points, rectangles and the root of every kit object.
#pragma once
#include <cstdint>

namespace tv {

using ushort = uint16_t;
using uchar = uint8_t;

struct TPoint {
    int x = 0, y = 0;
    TPoint& operator+=(const TPoint& o) { x += o.x, y += o.y; return *this; }
    TPoint& operator-=(const TPoint& o) { x -= o.x, y -= o.y; return *this; }
    friend TPoint operator+(TPoint a, const TPoint& b) { return a += b; }
    friend TPoint operator-(TPoint a, const TPoint& b) { return a -= b; }
    friend bool operator==(const TPoint& a, const TPoint& b) { return a.x == b.x && a.y == b.y; }
};

// A rectangle from its top-left corner `a` up to, not including, `b`.
struct TRect {
    TPoint a, b;
    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    TRect& move(int dx, int dy);
    TRect& grow(int dx, int dy);
    TRect& intersect(const TRect& r);
    TRect& Union(const TRect& r);
    bool contains(const TPoint& p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    friend bool operator==(const TRect& r, const TRect& s) { return r.a == s.a && r.b == s.b; }
};

// Every kit object is destroyed through `destroy`, which lets it detach
// itself (shutDown) before it is deleted.
class TObject {
public:
    virtual ~TObject() = default;
    virtual void shutDown() {}
    static void destroy(TObject* o);
};

inline void destroy(TObject* o) { TObject::destroy(o); }

}  // namespace tv
