/*
 * Rectangle arithmetic done in place, and the common way to destroy a kit object.
 */
#include "tv/objects.h"

#include <algorithm>

namespace tv {

TRect& TRect::move(int dx, int dy) {
    a.x += dx, a.y += dy, b.x += dx, b.y += dy;
    return *this;
}

TRect& TRect::grow(int dx, int dy) {
    a.x -= dx, a.y -= dy, b.x += dx, b.y += dy;
    return *this;
}

// Rectangles that do not meet leave a corner b before a, which isEmpty() reports.
TRect& TRect::intersect(const TRect& r) {
    a.x = std::max(a.x, r.a.x), a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x), b.y = std::min(b.y, r.b.y);
    return *this;
}

TRect& TRect::Union(const TRect& r) {
    a.x = std::min(a.x, r.a.x), a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x), b.y = std::max(b.y, r.b.y);
    return *this;
}

void TObject::destroy(TObject* o) {
    if (!o) return;
    // shutDown must run before the delete, while overrides in derived classes can still be
    // reached.
    o->shutDown();
    delete o;
}

}  // namespace tv
