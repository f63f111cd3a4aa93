// The memory safety pool: a reserve the kit holds while the application runs.
// When an allocation fails, the reserve is given up so the allocation can
// succeed, and from then on lowMemory() reports that memory is short, so that
// validView refuses new views until the reserve could be taken again.
#pragma once
#include <cstddef>

namespace tv {

class TVMemMgr {
public:
    static void resizeSafetyPool(size_t size = 4096);
    static size_t safetyPoolSize() { return poolSize; }
    static bool safetyPoolExhausted() { return poolSize > 0 && !pool; }
    // Takes the reserve again after it was used (called at idle time).
    static void restoreSafetyPool();
    // While installed, a failing allocation first uses up the reserve.
    static void install();
    static void uninstall();

private:
    static void onAllocationFailure();
    static void* pool;
    static size_t poolSize;
    static bool installed;
};

inline bool lowMemory() { return TVMemMgr::safetyPoolExhausted(); }

}  // namespace tv
