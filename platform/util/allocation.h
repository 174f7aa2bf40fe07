// Allocation of the modules' own data (curve and characteristic memory, undo ring,
// clipboard, scroll-bar records) through one seam, so that a test can make a chosen
// allocation fail and check the "all or nothing" rules instead of assuming them.
//
// Outside tests the seam costs one relaxed atomic load per allocation and never
// fails on its own; a real shortage still throws std::bad_alloc from operator new.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace util {

// Throws std::bad_alloc when a test asked for this allocation to fail; counts it.
void AllocationCheckpoint();

// Test seam: the n-th coming allocation through the seam fails (1 = the next one);
// only that one, the ones after it succeed again. 0 or less disarms it.
void FailAllocation(int nth = 1);
// Disarms the seam and sets the count to 0.
void ResetAllocationSeam();
// Allocations that passed the seam (failed ones included) since the last reset, so a
// test can first count the steps of an operation and then fail each in turn.
long long AllocationCount();

// An allocator whose every allocation passes the seam first.
template <class T>
struct SeamAllocator {
    using value_type = T;
    SeamAllocator() noexcept = default;
    template <class U>
    SeamAllocator(const SeamAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        AllocationCheckpoint();
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }

    template <class U>
    bool operator==(const SeamAllocator<U>&) const noexcept {
        return true;
    }
};

// The arrays of module data.
template <class T>
using SeamVector = std::vector<T, SeamAllocator<T>>;

// One object of module data; delete it with plain delete.
template <class T, class... Args>
T* SeamNew(Args&&... args) {
    AllocationCheckpoint();
    return new T(std::forward<Args>(args)...);
}

}  // namespace util
