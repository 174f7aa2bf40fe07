/*
 * Counts every allocation that passes the seam and, when a test has armed it, throws
 * std::bad_alloc at the allocation whose count equals the armed target. The checkpoint disarms the
 * target as it fires, so only that one allocation fails.
 */
#include "platform/util/allocation.h"

#include <atomic>

namespace util {
namespace {

std::atomic<long long> gCount{0};
// The count at which the armed failure falls due; -1 while disarmed.
std::atomic<long long> gFailAt{-1};

}  // namespace

void AllocationCheckpoint() {
    long long n = gCount.fetch_add(1, std::memory_order_relaxed) + 1;
    long long due = gFailAt.load(std::memory_order_relaxed);
    if (due >= 0 && n == due) {
        gFailAt.store(-1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
}

void FailAllocation(int nth) {
    if (nth <= 0) {
        gFailAt.store(-1, std::memory_order_relaxed);
        return;
    }
    // The target is relative to the current count: with the count at 5, FailAllocation(2) stores
    // 7, so checkpoint 6 passes and checkpoint 7 throws.
    gFailAt.store(gCount.load(std::memory_order_relaxed) + nth, std::memory_order_relaxed);
}

void ResetAllocationSeam() {
    gFailAt.store(-1, std::memory_order_relaxed);
    gCount.store(0, std::memory_order_relaxed);
}

long long AllocationCount() {
    return gCount.load(std::memory_order_relaxed);
}

}  // namespace util
