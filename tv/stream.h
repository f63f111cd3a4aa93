// Byte streams for help files and collections: little-endian words, strings
// as a length byte (0FFh for none) and their characters. The file stream
// works through DOS (INT 21h) and is always untranslated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ios>
#include <vector>

#include "tv/objects.h"

namespace tv {

class pstream {
public:
    virtual ~pstream() = default;
    bool good() const { return !failed; }
    bool fail() const { return failed; }
    void clear() { failed = false; }

protected:
    bool failed = false;
};

class ipstream : public virtual pstream {
public:
    // Reads exactly `count` bytes or fails (the stream then stays failed).
    virtual bool readBytes(void* dst, size_t count) = 0;
    virtual bool seekg(uint32_t position) = 0;
    virtual uint32_t tellg() = 0;
    uchar readByte();
    ushort readWord();
    uint32_t readLong();
    char* readString();  // a new[] copy, or null
    char* readString(char* buf, size_t capacity);
};

class opstream : public virtual pstream {
public:
    virtual bool writeBytes(const void* src, size_t count) = 0;
    void writeByte(uchar b);
    void writeWord(ushort w);
    void writeLong(uint32_t l);
    void writeString(const char* s);
};

class fpstream : public ipstream, public opstream {
public:
    // std::ios::in opens an existing file for reading; out creates (or
    // truncates) it; in | out opens it for both, creating it if missing.
    fpstream(const char* name, std::ios::openmode mode);
    ~fpstream() override;
    bool isOpen() const { return open; }
    void close();
    bool readBytes(void* dst, size_t count) override;
    bool writeBytes(const void* src, size_t count) override;
    bool seekg(uint32_t position) override;
    uint32_t tellg() override;

private:
    uint16_t handle = 0;
    bool open = false;
};

// A stream over bytes in memory.
class memstream : public ipstream, public opstream {
public:
    memstream() = default;
    memstream(const void* bytes, size_t count);
    bool readBytes(void* dst, size_t count) override;
    bool writeBytes(const void* src, size_t count) override;
    bool seekg(uint32_t position) override;
    uint32_t tellg() override { return pos; }
    const uchar* data() const { return bytes.data(); }
    size_t size() const { return bytes.size(); }

private:
    std::vector<uchar> bytes;
    size_t pos = 0;
};

}  // namespace tv
