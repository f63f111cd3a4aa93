// DOS memory blocks: the MCB chain in conventional memory and, where the
// machine has it, upper memory (48h, 49h, 4Ah, the strategy and link of 58h).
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
    bool valid() const {
        return (type() == 'M' || type() == 'Z') && end() <= (machine->dos->upper_memory ? UPPER_TOP : MEMORY_TOP);
    }
    bool last() const { return type() == 'Z'; }
    uint16_t next_seg() const { return uint16_t(end()); }
    Mcb next() const { return Mcb{*machine, next_seg()}; }
};

// Walks the chain from `first`; returns false when it is broken. Every block
// visited lies inside memory, and each one lies above the one before.
template <class F>
bool walk(Machine& m, F&& visit, uint16_t first = FIRST_MCB) {
    Mcb b{m, first};
    for (int guard = 0; guard < 0x10000; ++guard) {
        if (!b.valid()) return false;
        if (!visit(b)) return true;
        if (b.last()) return true;
        b = b.next();
    }
    return false;
}

// Every block, upper memory's too when its chain is not linked.
template <class F>
bool walk_all(Machine& m, F&& visit) {
    bool go_on = true;
    auto visit_until = [&](Mcb& b) { return go_on = visit(b); };
    bool intact = walk(m, visit_until);
    if (intact && go_on && m.dos->upper_memory && !m.dos->upper_linked) intact = walk(m, visit_until, UPPER_COVER_MCB);
    return intact;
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
    bool intact = walk_all(m, [&](Mcb& b) {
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

namespace {

// The block of `paragraphs` from the free block `b`: its start, or its end for a last fit.
uint16_t take(Mcb& b, uint16_t paragraphs, uint16_t owner, bool from_end) {
    if (from_end && b.size() > paragraphs) {
        uint16_t keep = uint16_t(b.size() - paragraphs - 1);
        split(b, keep);
        b = b.next();
    } else {
        split(b, paragraphs);
    }
    b.set_owner(owner ? owner : 8);
    return uint16_t(b.seg + 1);
}

// Searches the chain from `first` by the strategy's fit; 0 when nothing fits.
uint16_t allocate_from(Machine& m, uint16_t first, uint16_t paragraphs, uint16_t owner, uint16_t& largest, bool& intact) {
    uint16_t fit = m.dos->strategy & STRATEGY_FIT;
    uint16_t chosen = 0, chosen_size = 0;
    intact = walk(m, [&](Mcb& b) {
        if (b.owner() != 0) return true;
        merge_free_after(b);
        if (b.size() > largest && b.size() < paragraphs) largest = b.size();
        if (b.size() < paragraphs) return true;
        if (chosen == 0 || fit >= 2 || (fit == 1 && b.size() < chosen_size)) chosen = b.seg, chosen_size = b.size();
        return fit != 0;
    }, first);
    if (!intact || chosen == 0) return 0;
    Mcb b{m, chosen};
    return take(b, paragraphs, owner, fit >= 2);
}

}  // namespace

int mcb_allocate(Machine& m, uint16_t paragraphs, uint16_t owner, uint16_t& segment, uint16_t& largest) {
    largest = 0;
    bool intact = true;
    uint16_t strategy = m.dos->strategy;
    if (m.dos->upper_memory && (strategy & (STRATEGY_UPPER_ONLY | STRATEGY_UPPER_FIRST))) {
        segment = allocate_from(m, UPPER_COVER_MCB, paragraphs, owner, largest, intact);
        if (!intact) return pc::DOSERR_MCB_DESTROYED;
        if (segment) return 0;
        if (strategy & STRATEGY_UPPER_ONLY) return pc::DOSERR_NO_MEMORY;
    }
    segment = allocate_from(m, FIRST_MCB, paragraphs, owner, largest, intact);
    if (!intact) return pc::DOSERR_MCB_DESTROYED;
    return segment ? 0 : pc::DOSERR_NO_MEMORY;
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
    walk_all(m, [&](Mcb& b) {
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

void add_upper_memory(Machine& m) {
    if (m.dos->upper_memory) return;
    uint16_t last = 0;
    walk(m, [&](Mcb& b) {
        last = b.seg;
        return true;
    });
    Mcb z{m, last};
    if (z.end() != MEMORY_TOP || z.size() == 0) return;
    z.set_size(uint16_t(z.size() - 1));
    Mcb cover{m, UPPER_COVER_MCB};
    cover.set_type('M');
    cover.set_owner(8);
    cover.set_size(uint16_t(UPPER_FIRST_MCB - UPPER_COVER_MCB - 1));
    std::memcpy(m.mem.at(cover.seg, 8), "SC\0\0\0\0\0\0", 8);
    Mcb upper{m, UPPER_FIRST_MCB};
    upper.set_type('Z');
    upper.set_owner(0);
    upper.set_size(uint16_t(UPPER_TOP - UPPER_FIRST_MCB - 1));
    std::memset(m.mem.at(upper.seg, 5), 0, 11);
    m.dos->upper_memory = true;
    m.dos->upper_linked = false;
}

bool link_upper_memory(Machine& m, bool link) {
    if (!m.dos->upper_memory) return false;
    // The last conventional block ends at the system block: its mark says
    // whether the chain goes on into upper memory.
    uint16_t last = 0;
    walk(m, [&](Mcb& b) {
        last = b.seg;
        return b.next_seg() != UPPER_COVER_MCB;
    });
    Mcb b{m, last};
    if (b.next_seg() != UPPER_COVER_MCB) return false;
    b.set_type(link ? 'M' : 'Z');
    m.dos->upper_linked = link;
    return true;
}

}  // namespace sim
