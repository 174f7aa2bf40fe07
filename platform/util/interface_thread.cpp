// The check that user-interface and serial-port calls come from the one thread that
// started the interface.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/util/util.h"

namespace util {

namespace {
std::atomic<std::uintptr_t> gInterfaceThread{0};  // 0 = not claimed
}  // namespace

void ClaimInterfaceThread() {
    gInterfaceThread.store(CurrThreadId(), std::memory_order_relaxed);
}

void ReleaseInterfaceThread() {
    gInterfaceThread.store(0, std::memory_order_relaxed);
}

void CheckInterfaceThread(const char* call) {
#ifdef NDEBUG
    (void)call;
#else
    const std::uintptr_t owner = gInterfaceThread.load(std::memory_order_relaxed);
    if (owner != 0 && owner != CurrThreadId()) {
        std::fprintf(stderr, "dmv7: %s called from a thread other than the user-interface thread\n",
                     call);
        std::abort();
    }
#endif
}

}  // namespace util
