// Clusters: a column-wise group of items with one word of value. Check boxes
// keep one bit per item; radio buttons keep the number of the marked item.
#pragma once
#include <vector>

#include "tv/view.h"

namespace tv {

// An item text of a cluster, as a chain: new TSItem("~A~", new TSItem("~B~", 0)).
class TSItem {
public:
    TSItem(const char* aValue, TSItem* aNext);
    ~TSItem();
    char* value;
    TSItem* next;
};

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, TSItem* aStrings);
    ~TCluster() override;

    ushort dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    const TPalette& getPalette() const override;
    ushort getHelpCtx() override;  // the cluster's context plus the item number
    void handleEvent(TEvent& event) override;
    virtual bool mark(int item);
    virtual void press(int item);
    virtual void movedTo(int item);
    void setState(ushort aState, bool enable) override;
    int itemCount() const { return int(strings.size()); }
    const char* itemText(int item) const;

    ushort value = 0;
    int sel = 0;
    uint32_t enableMask = 0xFFFFFFFF;  // items that can be chosen

protected:
    void drawBox(const char* icon, char marker);
    bool buttonState(int item) const;

private:
    int column(int item) const;
    int row(int item) const { return item % size.y; }
    int findSel(TPoint p) const;
    std::vector<char*> strings;
};

class TCheckBoxes : public TCluster {
public:
    TCheckBoxes(const TRect& bounds, TSItem* aStrings) : TCluster(bounds, aStrings) {}
    void draw() override;
    bool mark(int item) override;
    void press(int item) override;

    static const char button[];
};

class TRadioButtons : public TCluster {
public:
    TRadioButtons(const TRect& bounds, TSItem* aStrings) : TCluster(bounds, aStrings) {}
    void draw() override;
    bool mark(int item) override;
    void movedTo(int item) override;
    void press(int item) override;
    void setData(void* rec) override;

    static const char button[];
};

}  // namespace tv
