// Calls deferred to a thread: one queue per thread id.
#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "platform/util/util.h"

namespace util {

namespace {
struct Call {
    DeferredFn fn;
    void* data;
    // A single counter over all threads, so seq order is the order of posting across every queue.
    unsigned long long seq;  // order of posting, over all threads
};

// One mutex guards every queue and the counter.
struct Queues {
    std::mutex mutex;
    std::map<std::uintptr_t, std::deque<Call>> byThread;
    unsigned long long nextSeq = 0;
};

Queues& AllQueues() {
    static Queues queues;
    return queues;
}

// Starts at 1, so 0 never names a thread; PostDeferredCallToThread rejects 0.
std::atomic<std::uintptr_t> gNextThreadId{1};
}  // namespace

std::uintptr_t CurrThreadId() {
    // Each thread draws its id once, on its first call, and keeps it for its lifetime.
    thread_local const std::uintptr_t id = gNextThreadId.fetch_add(1);
    return id;
}

int PostDeferredCallToThread(DeferredFn fn, void* data, std::uintptr_t threadId) {
    if (fn == nullptr || threadId == 0) {
        return kDeferredBadArgument;
    }
    Queues& queues = AllQueues();
    std::lock_guard guard(queues.mutex);
    // operator[] makes an empty queue for a thread that has none yet. The seq is taken under the
    // lock, so posting order is total.
    queues.byThread[threadId].push_back(Call{fn, data, queues.nextSeq++});
    return 0;
}

int RunDeferredCalls() {
    const std::uintptr_t self = CurrThreadId();
    Queues& queues = AllQueues();
    unsigned long long limit;
    {
        std::lock_guard guard(queues.mutex);
        // Snapshot of the next seq: any call whose seq is at or above it arrived during this pass.
        limit = queues.nextSeq;
    }
    int ran = 0;
    // Taken one at a time, so a call cancelled by an earlier one does not run; calls
    // posted after the start wait for the next pass.
    for (;;) {
        Call call;
        {
            std::lock_guard guard(queues.mutex);
            auto it = queues.byThread.find(self);
            if (it == queues.byThread.end() || it->second.empty() ||
                it->second.front().seq >= limit) {
                break;
            }
            // Copied and popped under the lock, but run after the lock is released. A call may
            // then post or cancel, which takes the same std::mutex, without deadlocking.
            call = it->second.front();
            it->second.pop_front();
        }
        call.fn(call.data);
        ++ran;
    }
    return ran;
}

bool HasDeferredCalls() {
    Queues& queues = AllQueues();
    std::lock_guard guard(queues.mutex);
    auto it = queues.byThread.find(CurrThreadId());
    // Unlike RunDeferredCalls, this counts calls posted after a pass began as well.
    return it != queues.byThread.end() && !it->second.empty();
}

int CancelDeferredCalls(DeferredFn fn, void* data) {
    Queues& queues = AllQueues();
    std::lock_guard guard(queues.mutex);
    int removed = 0;
    for (auto& [thread, queue] : queues.byThread) {
        for (auto it = queue.begin(); it != queue.end();) {
            // A call is removed only when both fn and data match, and it is removed from every
            // thread's queue.
            if (it->fn == fn && it->data == data) {
                it = queue.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
    }
    return removed;
}

}  // namespace util
