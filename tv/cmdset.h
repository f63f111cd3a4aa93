// A set of the commands 0 to 255, the ones that can be disabled.
#pragma once
#include <bitset>

#include "tv/objects.h"

namespace tv {

// Numbers outside 0 to 255 are tolerated: has() answers false for them and the enabling and
// disabling calls leave the set as it was, so after enableCmd(300) the test has(300) still gives
// false.
class TCommandSet {
public:
    TCommandSet() = default;
    bool has(int cmd) const { return cmd >= 0 && cmd < 256 && bits[size_t(cmd)]; }
    void enableCmd(int cmd) { if (cmd >= 0 && cmd < 256) bits.set(size_t(cmd)); }
    void disableCmd(int cmd) { if (cmd >= 0 && cmd < 256) bits.reset(size_t(cmd)); }
    void enableCmd(const TCommandSet& s) { bits |= s.bits; }
    // Set difference: with 4, 5 and 6 here and 5 and 9 in `s`, 4 and 6 remain.
    void disableCmd(const TCommandSet& s) { bits &= ~s.bits; }
    void enableAll() { bits.set(); }
    bool isEmpty() const { return bits.none(); }
    TCommandSet& operator+=(int cmd) { enableCmd(cmd); return *this; }
    TCommandSet& operator-=(int cmd) { disableCmd(cmd); return *this; }
    TCommandSet& operator+=(const TCommandSet& s) { enableCmd(s); return *this; }
    TCommandSet& operator-=(const TCommandSet& s) { disableCmd(s); return *this; }
    friend bool operator==(const TCommandSet& a, const TCommandSet& b) { return a.bits == b.bits; }

private:
    std::bitset<256> bits;
};

}  // namespace tv
