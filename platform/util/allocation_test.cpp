/*
 * Tests the allocation seam from outside. They check that only the armed allocation fails, that
 * the steps of an operation can be counted and then failed one at a time, and that an overflowing
 * element count throws instead of wrapping.
 */
#include "platform/util/allocation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Resets on entry and on exit, so an armed failure or a count left by one test never reaches
// another.
struct SeamReset {
    SeamReset() { util::ResetAllocationSeam(); }
    ~SeamReset() { util::ResetAllocationSeam(); }
};

}  // namespace

TEST(AllocationSeam, TheChosenAllocationFailsAndOnlyThatOne) {
    SeamReset reset;
    util::SeamVector<int> a, b, c;
    util::FailAllocation(2);
    a.resize(10);
    EXPECT_THROW(b.resize(10), std::bad_alloc);
    EXPECT_TRUE(b.empty());
    c.resize(10);
    // The count is three, not two, because the failed allocation is counted as well.
    EXPECT_EQ(util::AllocationCount(), 3);
}

TEST(AllocationSeam, CountsTheStepsOfAnOperationSoEachCanBeFailed) {
    SeamReset reset;
    // There are three seam allocations: 4 doubles, one int through SeamNew and 3 chars. The result
    // is 7 + 4 + 3 = 14.
    auto operation = [] {
        util::SeamVector<double> v(4);
        std::unique_ptr<int> p(util::SeamNew<int>(7));
        util::SeamVector<char> w(3);
        return *p + static_cast<int>(v.size() + w.size());
    };
    EXPECT_EQ(operation(), 14);
    const long long steps = util::AllocationCount();
    EXPECT_EQ(steps, 3);
    for (int k = 1; k <= steps; ++k) {
        util::FailAllocation(k);
        EXPECT_THROW(operation(), std::bad_alloc) << "step " << k;
    }
    util::FailAllocation(0);
    EXPECT_EQ(operation(), 14);
}

TEST(AllocationSeam, AnOverflowingCountIsRefusedNotWrapped) {
    SeamReset reset;
    util::SeamAllocator<double> alloc;
    // (size_t)-1 / 4 doubles of 8 bytes each exceeds size_t, so allocate throws before the
    // multiplication can wrap.
    EXPECT_THROW((void)alloc.allocate(static_cast<std::size_t>(-1) / 4), std::bad_alloc);
}
