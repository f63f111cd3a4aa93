// The unsorted list of owned strings behind a key list; items are newStr
// copies and are read and written on streams as strings.
#pragma once
#include "tv/collection.h"

namespace dialog {

class ListCollection : public tv::TCollection {
public:
    ListCollection(int aLimit, int aDelta) : TCollection(aLimit, aDelta) {}
    void* readItem(tv::ipstream& is) override;
    void writeItem(void* item, tv::opstream& os) override;
};

}  // namespace dialog
