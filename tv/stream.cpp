/*
 * Reads and writes bytes, little-endian numbers and length-prefixed strings over a DOS file or a
 * memory buffer. The typed calls are built on the virtual readBytes and writeBytes, which the two
 * stream classes supply. A failed transfer sets the shared failed flag, and later transfers are
 * refused until clear is called, so a caller can make several reads and test fail once at the end.
 */
#include "tv/stream.h"

#include <cstring>

#include "pc/dos.h"

namespace tv {

namespace {
constexpr uchar kNoString = 0xFF;
constexpr size_t kMaxString = 0xFE;
// The DOS calls take a 16-bit count, so large transfers are split: 100000 bytes go as three parts
// of 32768 and one of 1696.
constexpr uint16_t kChunk = 0x8000;
}  // namespace

uchar ipstream::readByte() {
    uchar b = 0;
    readBytes(&b, 1);
    return b;
}

ushort ipstream::readWord() {
    uchar b[2] = {};
    readBytes(b, 2);
    return ushort(b[0] | (b[1] << 8));
}

uint32_t ipstream::readLong() {
    uchar b[4] = {};
    readBytes(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

char* ipstream::readString() {
    uchar len = readByte();
    if (fail() || len == kNoString) return nullptr;
    char* s = new char[len + 1];
    // If the characters cannot be read, the result is an empty string, not null, and the caller
    // still has to delete[] it.
    if (!readBytes(s, len)) len = 0;
    s[len] = 0;
    return s;
}

char* ipstream::readString(char* buf, size_t capacity) {
    if (!buf || capacity == 0) return nullptr;
    uchar len = readByte();
    buf[0] = 0;
    if (fail() || len == kNoString) return nullptr;
    // The whole string is read even when buf is too small, so the stream ends up behind it:
    // "status" with capacity 4 gives "sta", yet six characters are consumed.
    char tmp[kMaxString + 1];
    if (!readBytes(tmp, len)) return nullptr;
    size_t n = len < capacity - 1 ? len : capacity - 1;
    std::memcpy(buf, tmp, n);
    buf[n] = 0;
    return buf;
}

void opstream::writeByte(uchar b) { writeBytes(&b, 1); }

void opstream::writeWord(ushort w) {
    uchar b[2] = {uchar(w), uchar(w >> 8)};
    writeBytes(b, 2);
}

void opstream::writeLong(uint32_t l) {
    uchar b[4] = {uchar(l), uchar(l >> 8), uchar(l >> 16), uchar(l >> 24)};
    writeBytes(b, 4);
}

void opstream::writeString(const char* s) {
    if (!s) return writeByte(kNoString);
    size_t len = std::strlen(s);
    if (len > kMaxString) len = kMaxString;
    writeByte(uchar(len));
    writeBytes(s, len);
}

// ---------------------------------------------------------------- DOS file

fpstream::fpstream(const char* name, std::ios::openmode mode) {
    bool in = (mode & std::ios::in) != 0, out = (mode & std::ios::out) != 0;
    int err;
    if (in && out) {
        err = pc::dos_open(name, pc::OPEN_READWRITE, handle);
        if (err == pc::DOSERR_FILE_NOT_FOUND) err = pc::dos_create(name, 0, handle);
    } else if (out) {
        err = pc::dos_create(name, 0, handle);
    } else {
        err = pc::dos_open(name, pc::OPEN_READ, handle);
    }
    open = err == 0;
    failed = !open;
}

fpstream::~fpstream() { close(); }

void fpstream::close() {
    if (open) pc::dos_close(handle);
    open = false;
}

bool fpstream::readBytes(void* dst, size_t count) {
    if (!open || failed) return !(failed = true);
    char* at = static_cast<char*>(dst);
    while (count) {
        uint16_t part = count > kChunk ? kChunk : uint16_t(count), done = 0;
        // A short count, as at the end of the file, is a failure too, though dst may by then hold
        // part of the data.
        if (pc::dos_read(handle, at, part, done) || done != part) return !(failed = true);
        at += part;
        count -= part;
    }
    return true;
}

bool fpstream::writeBytes(const void* src, size_t count) {
    if (!open || failed) return !(failed = true);
    const char* at = static_cast<const char*>(src);
    while (count) {
        uint16_t part = count > kChunk ? kChunk : uint16_t(count), done = 0;
        if (pc::dos_write(handle, at, part, done) || done != part) return !(failed = true);
        at += part;
        count -= part;
    }
    return true;
}

// Seeking is tried on a failed stream as well but does not lift the failure; call clear before
// reading again.
bool fpstream::seekg(uint32_t position) {
    uint32_t now = 0;
    if (!open || pc::dos_seek(handle, pc::SEEK_FROM_START, int32_t(position), now)) return !(failed = true);
    return true;
}

uint32_t fpstream::tellg() {
    uint32_t now = 0;
    if (open) pc::dos_seek(handle, pc::SEEK_FROM_CURRENT, 0, now);
    return now;
}

// ---------------------------------------------------------------- memory

memstream::memstream(const void* data, size_t count)
    : bytes(static_cast<const uchar*>(data), static_cast<const uchar*>(data) + count) {}

bool memstream::readBytes(void* dst, size_t count) {
    // A read past the end copies nothing and leaves pos where it was.
    if (failed || pos + count > bytes.size()) return !(failed = true);
    std::memcpy(dst, bytes.data() + pos, count);
    pos += count;
    return true;
}

bool memstream::writeBytes(const void* src, size_t count) {
    if (failed) return false;
    const uchar* s = static_cast<const uchar*>(src);
    // Bytes from pos on are replaced and the buffer grows just by the excess: 5 bytes written at 8
    // of 10 make 13. Reads share pos, so seek back before reading what was written.
    if (pos + count > bytes.size()) bytes.resize(pos + count);
    std::memcpy(bytes.data() + pos, s, count);
    pos += count;
    return true;
}

bool memstream::seekg(uint32_t position) {
    if (position > bytes.size()) return !(failed = true);
    pos = position;
    return true;
}

}  // namespace tv
