/*
 * Keeps pointers in one contiguous array that is reallocated when its limit changes; entries below
 * `count` are in use. Insertions of both the plain and the sorted kind end in atInsert, which
 * grows the array by `delta`; the sorted kind first asks search for the place. Releasing,
 * comparing and streaming single items go through virtuals, so a derived class changes what an
 * item is without touching the array code.
 */
#include "tv/collection.h"

#include <cstring>

#include "tv/stream.h"

namespace tv {

char* newStr(const char* s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

TCollection::TCollection(int aLimit, int aDelta) : delta(aDelta) { setLimit(aLimit); }

TCollection::~TCollection() {
    // Virtual calls in a destructor stop at this class, so a derived freeItem is not reached from
    // here. After shutDown the count is 0 and this pass has nothing to release.
    if (shouldDelete) freeAll();
    delete[] items;
}

void TCollection::shutDown() {
    if (shouldDelete) freeAll();
    else removeAll();
    setLimit(0);
}

void* TCollection::at(int index) const {
    if (index < 0 || index >= count) {
        const_cast<TCollection*>(this)->error(coIndexError, index);
        return nullptr;
    }
    return items[index];
}

int TCollection::indexOf(void* item) {
    for (int i = 0; i < count; ++i)
        if (items[i] == item) return i;
    return -1;
}

void TCollection::atRemove(int index) {
    if (index < 0 || index >= count) return error(coIndexError, index);
    std::memmove(items + index, items + index + 1, size_t(count - index - 1) * sizeof(void*));
    --count;
}

void TCollection::atFree(int index) {
    void* item = at(index);
    // at() has already reported a bad index, so this returns without a second error.
    if (index < 0 || index >= count) return;
    atRemove(index);
    freeItem(item);
}

void TCollection::remove(void* item) {
    int i = indexOf(item);
    if (i >= 0) atRemove(i);
}

void TCollection::removeAll() { count = 0; }

void TCollection::free(void* item) {
    remove(item);
    freeItem(item);
}

void TCollection::freeAll() {
    // Null entries reach freeItem too; an override must accept them if the collection can hold
    // them.
    for (int i = 0; i < count; ++i) freeItem(items[i]);
    count = 0;
}

bool TCollection::atInsert(int index, void* item) {
    // An index equal to `count` is valid and appends.
    if (index < 0 || index > count) {
        error(coIndexError, index);
        return false;
    }
    if (count == limit) {
        if (delta <= 0) {
            error(coOverflow, index);
            return false;
        }
        setLimit(count + delta);
    }
    std::memmove(items + index + 1, items + index, size_t(count - index) * sizeof(void*));
    items[index] = item;
    ++count;
    return true;
}

void TCollection::atPut(int index, void* item) {
    if (index < 0 || index >= count) return error(coIndexError, index);
    items[index] = item;
}

int TCollection::insert(void* item) {
    int at = count;
    return atInsert(at, item) ? at : -1;
}

void TCollection::setLimit(int aLimit) {
    // Never shrinks below the items in use: asking for 2 with 5 stored gives a limit of 5.
    if (aLimit < count) aLimit = count;
    if (aLimit == limit) return;
    void** grown = aLimit ? new void*[size_t(aLimit)] : nullptr;
    if (count) std::memcpy(grown, items, size_t(count) * sizeof(void*));
    delete[] items;
    items = grown;
    limit = aLimit;
}

void TCollection::error(int code, int) { lastError = code; }

void TCollection::pack() {
    // Closes the gaps in place and keeps the order: A, null, B becomes A, B with a count of 2.
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (items[i]) items[kept++] = items[i];
    count = kept;
}

void TCollection::freeItem(void* item) { delete[] static_cast<char*>(item); }

void TCollection::write(opstream& os) {
    os.writeWord(ushort(count));
    os.writeWord(ushort(limit));
    os.writeWord(ushort(delta));
    for (int i = 0; i < count; ++i) writeItem(items[i], os);
}

void TCollection::read(ipstream& is) {
    if (shouldDelete) freeAll();
    else removeAll();
    int n = is.readWord();
    int aLimit = is.readWord();
    delta = is.readWord();
    // Room for all items is made first, so atInsert need not grow, which would fail with a `delta`
    // of 0.
    setLimit(aLimit > n ? aLimit : n);
    for (int i = 0; i < n && is.good(); ++i) {
        void* item = readItem(is);
        if (is.good()) atInsert(count, item);
        else freeItem(item);
    }
}

void* TCollection::readItem(ipstream&) { return nullptr; }
void TCollection::writeItem(void*, opstream&) {}

// ---------------------------------------------------------------- sorted

bool TSortedCollection::search(void* key, int& index) {
    int lo = 0, hi = count - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compare(keyOf(items[mid]), key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            // Without duplicates, `lo` = `mid` ends the loop at the match. With them the search
            // goes on to the left and ends at the first equal item: for a, b, b, b and key b,
            // `index` is 1. When nothing matches, `index` is where the key would be inserted.
            if (c == 0) {
                found = true;
                if (!duplicates) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TSortedCollection::indexOf(void* item) {
    int i;
    if (!search(keyOf(item), i)) return -1;
    // Equal keys stand together from `i` on, so the scan looks for this very pointer.
    if (duplicates)
        while (i < count && items[i] != item) ++i;
    return i < count ? i : -1;
}

int TSortedCollection::insert(void* item) {
    int i;
    // The caller still owns `item` here; the result is the place of the equal one already stored.
    if (search(keyOf(item), i) && !duplicates) return i;
    return atInsert(i, item) ? i : -1;
}

int TStringCollection::compare(void* key1, void* key2) {
    return std::strcmp(static_cast<const char*>(key1), static_cast<const char*>(key2));
}

void TStringCollection::freeItem(void* item) { delete[] static_cast<char*>(item); }

void* TStringCollection::readItem(ipstream& is) { return is.readString(); }

void TStringCollection::writeItem(void* item, opstream& os) { os.writeString(static_cast<const char*>(item)); }

}  // namespace tv
