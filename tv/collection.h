// Collections: growable lists of pointers with a limit and a growth step,
// sorted collections, and collections of owned strings.
#pragma once
#include "tv/objects.h"

namespace tv {

class ipstream;
class opstream;

// A new[] copy of `s` (null for null), the way collections own their strings.
char* newStr(const char* s);

constexpr int coIndexError = -1;
constexpr int coOverflow = -2;

class TCollection : public TObject {
public:
    TCollection(int aLimit, int aDelta);
    ~TCollection() override;
    void shutDown() override;

    void* at(int index) const;
    virtual int indexOf(void* item);
    void atFree(int index);
    void atRemove(int index);
    void remove(void* item);
    void removeAll();
    void free(void* item);
    void freeAll();
    // Fails (error, nothing stored) when the collection is full and cannot grow.
    bool atInsert(int index, void* item);
    void atPut(int index, void* item);
    virtual int insert(void* item);
    virtual void setLimit(int aLimit);
    virtual void error(int code, int info);
    void pack();
    int getCount() const { return count; }

    template <class F>
    void forEach(F f) {
        for (int i = 0; i < count; ++i) f(items[i]);
    }
    template <class F>
    void* firstThat(F f) {
        for (int i = 0; i < count; ++i)
            if (f(items[i])) return items[i];
        return nullptr;
    }

    // Items are new[] character arrays unless a derived class says otherwise.
    virtual void freeItem(void* item);
    // Writing and reading the collection; items through the two virtuals.
    void write(opstream& os);
    void read(ipstream& is);
    virtual void* readItem(ipstream& is);
    virtual void writeItem(void* item, opstream& os);

    int count = 0;
    int limit = 0;
    int delta;
    bool shouldDelete = true;
    int lastError = 0;

protected:
    void** items = nullptr;
};

class TSortedCollection : public TCollection {
public:
    TSortedCollection(int aLimit, int aDelta) : TCollection(aLimit, aDelta) {}
    virtual bool search(void* key, int& index);
    int indexOf(void* item) override;
    int insert(void* item) override;  // an item equal to one present is not stored unless `duplicates`
    virtual void* keyOf(void* item) { return item; }
    virtual int compare(void* key1, void* key2) = 0;
    bool duplicates = false;
};

class TStringCollection : public TSortedCollection {
public:
    TStringCollection(int aLimit, int aDelta) : TSortedCollection(aLimit, aDelta) {}
    int compare(void* key1, void* key2) override;
    void freeItem(void* item) override;
    void* readItem(ipstream& is) override;
    void writeItem(void* item, opstream& os) override;
};

}  // namespace tv
