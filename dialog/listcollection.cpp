#include "dialog/listcollection.h"

#include "tv/stream.h"

namespace dialog {

void* ListCollection::readItem(tv::ipstream& is) { return is.readString(); }

void ListCollection::writeItem(void* item, tv::opstream& os) { os.writeString(static_cast<const char*>(item)); }

}  // namespace dialog
