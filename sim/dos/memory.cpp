// DOS memory blocks: the MCB chain in conventional memory (48h, 49h, 4Ah).
#include <cstring>

#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/machine.h"

namespace sim {

namespace {

struct Mcb {
    Machine* machine;
    uint16_t seg;
    Mcb(Machine& m, uint16_t s) : machine(&m), seg(s) {}
    Memory& mem() const { return machine->mem; }
    uint32_t at() const { return uint32_t(seg) << 4; }
    uint8_t type() const { return mem().read8(at()); }
    uint16_t owner() const { return mem().read16(at() + 1); }
    uint16_t size() const { return mem().read16(at() + 3); }
    void set_type(uint8_t t) { mem().write8(at(), t); }
    void set_owner(uint16_t o) { mem().write16(at() + 1, o); }
    void set_size(uint16_t s) { mem().write16(at() + 3, s); }
    // The paragraph after the block, counted without wrapping at 64 K.
    uint32_t end() const { return uint32_t(seg) + size() + 1; }
    // A header of the chain: its mark, and a block that ends inside memory.
    bool valid() const { return (type() == 'M' || type() == 'Z') && end() <= MEMORY_TOP; }
    bool last() const { return type() == 'Z'; }
    uint16_t next_seg() const { return uint16_t(end()); }
    Mcb next() const { return Mcb{*machine, next_seg()}; }
};

// Walks the chain; returns false when it is broken. Every block visited lies
// inside conventional memory, and each one lies above the one before.
template <class F>
bool walk(Machine& m, F&& visit) {
    Mcb b{m, FIRST_MCB};
    for (int guard = 0; guard < 0x10000; ++guard) {
        if (!b.valid()) return false;
        if (!visit(b)) return true;
        if (b.last()) return true;
        b = b.next();
    }
    return false;
}

// Joins free blocks that follow `b`; a broken header stops it.
void merge_free_after(Mcb& b) {
    while (!b.last()) {
        Mcb n = b.next();
        if (!n.valid() || n.owner() != 0) return;
        b.set_size(uint16_t(b.size() + n.size() + 1));
        b.set_type(n.type());
    }
}

void split(Mcb& b, uint16_t paragraphs) {
    if (b.size() <= paragraphs) return;
    Mcb rest{*b.machine, uint16_t(b.seg + paragraphs + 1)};
    rest.set_type(b.type());
    rest.set_owner(0);
    rest.set_size(uint16_t(b.size() - paragraphs - 1));
    std::memset(b.mem().at(rest.seg, 5), 0, 11);
    b.set_type('M');
    b.set_size(paragraphs);
    merge_free_after(rest);
}

// The MCB of the block at `segment`, when it is one of the chain.
bool find_block(Machine& m, uint16_t segment, uint16_t& mcb, int& error) {
    bool found = false;
    bool intact = walk(m, [&](Mcb& b) {
        if (b.seg + 1 == segment) found = true, mcb = b.seg;
        return !found;
    });
    error = !intact ? pc::DOSERR_MCB_DESTROYED : !found ? pc::DOSERR_INVALID_BLOCK : 0;
    return found && intact;
}

void release_instances_in(Machine& m, uint16_t block) {
    if (Instance* inst = instance_at_psp(m, block)) end_instance(m, inst);
}

}  // namespace

uint16_t mcb_largest_free(Machine& m) {
    uint16_t largest = 0;
    walk(m, [&](Mcb& b) {
        if (b.owner() == 0) {
            merge_free_after(b);
            if (b.size() > largest) largest = b.size();
        }
        return true;
    });
    return largest;
}

int mcb_allocate(Machine& m, uint16_t paragraphs, uint16_t owner, uint16_t& segment, uint16_t& largest) {
    largest = 0;
    bool done = false;
    bool intact = walk(m, [&](Mcb& b) {
        if (b.owner() != 0) return true;
        merge_free_after(b);
        if (b.size() >= paragraphs) {
            split(b, paragraphs);
            b.set_owner(owner ? owner : 8);
            segment = uint16_t(b.seg + 1);
            done = true;
            return false;
        }
        if (b.size() > largest) largest = b.size();
        return true;
    });
    if (!intact) return pc::DOSERR_MCB_DESTROYED;
    return done ? 0 : pc::DOSERR_NO_MEMORY;
}

int mcb_free(Machine& m, uint16_t segment) {
    uint16_t mcb = 0;
    int error = 0;
    if (!find_block(m, segment, mcb, error)) return error;
    Mcb b{m, mcb};
    if (b.owner() == 0) return 0;
    b.set_owner(0);
    release_instances_in(m, segment);
    return 0;
}

int mcb_resize(Machine& m, uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
    uint16_t mcb = 0;
    int error = 0;
    largest = 0;
    if (!find_block(m, segment, mcb, error)) return error;
    Mcb b{m, mcb};
    if (paragraphs <= b.size()) {
        split(b, paragraphs);
        return 0;
    }
    uint32_t available = b.size();
    for (Mcb n = b; !n.last();) {  // what the free blocks behind it add
        n = n.next();
        if (!n.valid() || n.owner() != 0) break;
        available += n.size() + 1u;
    }
    if (available < paragraphs) {
        largest = uint16_t(available);
        return pc::DOSERR_NO_MEMORY;
    }
    merge_free_after(b);
    split(b, paragraphs);
    return 0;
}

void mcb_free_owned_by(Machine& m, uint16_t psp) {
    walk(m, [&](Mcb& b) {
        if (b.owner() == psp) b.set_owner(0);
        return true;
    });
}

void mcb_set_owner(Machine& m, uint16_t segment, uint16_t owner, const std::string& name) {
    Mcb b{m, uint16_t(segment - 1)};
    b.set_owner(owner);
    uint8_t* n = m.mem.at(b.seg, 8);
    std::memset(n, 0, 8);
    std::memcpy(n, name.data(), name.size() < 8 ? name.size() : 8);
}

}  // namespace sim
