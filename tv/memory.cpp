#include "tv/memory.h"

#include <cstdlib>
#include <new>

namespace tv {

void* TVMemMgr::pool = nullptr;
size_t TVMemMgr::poolSize = 0;
bool TVMemMgr::installed = false;

namespace {
std::new_handler previousHandler = nullptr;
}

void TVMemMgr::resizeSafetyPool(size_t size) {
    std::free(pool);
    pool = nullptr;
    poolSize = size;
    if (size) pool = std::malloc(size);
}

void TVMemMgr::restoreSafetyPool() {
    if (safetyPoolExhausted()) pool = std::malloc(poolSize);
}

void TVMemMgr::onAllocationFailure() {
    if (pool) {
        std::free(pool);
        pool = nullptr;
        return;  // the allocation is tried again
    }
    // Without a handler operator new reports the failure (std::bad_alloc on
    // the host; the real DOS run-time ends the program).
    std::set_new_handler(previousHandler);
    if (previousHandler) return previousHandler();
}

void TVMemMgr::install() {
    if (installed) return;
    previousHandler = std::set_new_handler(&TVMemMgr::onAllocationFailure);
    installed = true;
}

void TVMemMgr::uninstall() {
    if (!installed) return;
    std::set_new_handler(previousHandler);
    installed = false;
    resizeSafetyPool(0);
}

}  // namespace tv
