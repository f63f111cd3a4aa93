// A view made of views. Children are kept in insertion order, which is the
// order of Tab, of data exchange and of the initial focus, and in a separate
// front-to-back order for drawing and for finding the view under the mouse.
#pragma once
#include <vector>

#include "tv/view.h"

namespace tv {

class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;
    TGroup* asGroup() override { return this; }
    void shutDown() override;

    void insert(TView* p);
    // `p` goes right in front of `target` and after it in Tab order; with a
    // null target, to the back and first in Tab order.
    void insertBefore(TView* p, TView* target);
    void remove(TView* p);
    // Children in insertion order, and front to back.
    const std::vector<TView*>& subViews() const { return inserted; }
    const std::vector<TView*>& frontToBack() const { return zorder; }
    TView* first() const { return zorder.empty() ? nullptr : zorder.front(); }
    bool contains(const TView* p) const;
    int indexOf(const TView* p) const;  // insertion index, -1 if not a child
    void bringToFront(TView* p, TView* target);

    // Calls `f` for every child, front to back, on a copy of the list.
    template <class F>
    void forEach(F f) {
        std::vector<TView*> copy = zorder;
        for (TView* v : copy)
            if (contains(v)) f(v);
    }
    template <class F>
    TView* firstThat(F f) {
        std::vector<TView*> copy = zorder;
        for (TView* v : copy)
            if (contains(v) && f(v)) return v;
        return nullptr;
    }
    TView* firstMatch(ushort aState, ushort aOptions);

    // ---- focus
    void setCurrent(TView* p, selectMode mode);
    void resetCurrent();
    TView* findNext(bool forwards);
    bool focusNext(bool forwards);
    void selectNext(bool forwards);

    // ---- modal execution
    ushort execView(TView* p);
    ushort execute() override;
    void endModal(ushort command) override;
    virtual void eventError(TEvent& event);

    void draw() override;
    void redraw() { drawView(); }
    void lock() {}
    void unlock() {}
    void changeBounds(const TRect& bounds) override;
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, bool enable) override;
    ushort getHelpCtx() override;
    bool valid(ushort command) override;
    ushort dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;

    TView* current = nullptr;
    phaseType phase = phFocused;
    ushort endState = 0;

private:
    friend class TView;
    void insertAt(TView* p, TView* zTarget, size_t tabIndex);
    void unlink(TView* p);
    void handleChild(TView* p, TEvent& event);
    void centre(TView* p);
    void drawShadow(TView* p);

    std::vector<TView*> inserted;
    std::vector<TView*> zorder;
};

}  // namespace tv
