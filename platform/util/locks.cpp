// Re-entrant locks by handle.
#include <climits>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/util/util.h"

namespace util {

namespace {
// State of one lock, every field guarded by its own mutex. depth counts the nested gets by owner
// and 0 means free; discarded lets waiters wake and report kLockInvalid instead of waiting on a
// handle that no longer exists.
struct LockRecord {
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id owner;
    int depth = 0;
    bool discarded = false;
};

// next only grows, so handles start at 1 and are never handed out twice, even after a discard.
struct LockTable {
    std::mutex mutex;
    std::map<Lock, std::shared_ptr<LockRecord>> locks;
    Lock next = 1;
};

LockTable& Table() {
    static LockTable table;
    return table;
}

// The record stays alive while a caller uses it, even if another thread discards it.
std::shared_ptr<LockRecord> Find(Lock lock) {
    LockTable& table = Table();
    std::lock_guard guard(table.mutex);
    auto it = table.locks.find(lock);
    return it == table.locks.end() ? nullptr : it->second;
}
}  // namespace

int CmtNewLock(Lock* lock) {
    if (lock == nullptr) {
        return kLockBadArgument;
    }
    LockTable& table = Table();
    std::lock_guard guard(table.mutex);
    // Stopping at INT_MAX keeps next++ from overflowing, at the cost of a fixed lifetime supply of
    // handles.
    if (table.next == INT_MAX) {
        return kLockNoResources;
    }
    const Lock handle = table.next++;
    table.locks.emplace(handle, std::make_shared<LockRecord>());
    *lock = handle;
    return 0;
}

int CmtGetLock(Lock lock) {
    std::shared_ptr<LockRecord> rec = Find(lock);
    if (!rec) {
        return kLockInvalid;
    }
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock guard(rec->mutex);
    // Re-entry by the owner only deepens the count; a matching release is needed for each get.
    if (rec->depth > 0 && rec->owner == self) {
        if (rec->depth == INT_MAX) {
            return kLockNoResources;
        }
        ++rec->depth;
        return 0;
    }
    // The predicate re-checks after spurious wakeups; discard wakes everyone, so a waiter can
    // never sleep forever on an erased record.
    rec->released.wait(guard, [&] { return rec->depth == 0 || rec->discarded; });
    if (rec->discarded) {
        return kLockInvalid;
    }
    rec->owner = self;
    rec->depth = 1;
    return 0;
}

int CmtReleaseLock(Lock lock) {
    std::shared_ptr<LockRecord> rec = Find(lock);
    if (!rec) {
        return kLockInvalid;
    }
    std::lock_guard guard(rec->mutex);
    // A release by any thread but the owner, or of a free lock, changes nothing.
    if (rec->depth == 0 || rec->owner != std::this_thread::get_id()) {
        return kLockNotHeld;
    }
    if (--rec->depth == 0) {
        rec->owner = std::thread::id();
        rec->released.notify_one();
    }
    return 0;
}

int CmtDiscardLock(Lock lock) {
    LockTable& table = Table();
    std::lock_guard tableGuard(table.mutex);
    auto it = table.locks.find(lock);
    if (it == table.locks.end()) {
        return kLockInvalid;
    }
    LockRecord& rec = *it->second;
    {
        std::lock_guard guard(rec.mutex);
        // The owner may discard while holding it, even nested, since depth is reset below.
        if (rec.depth > 0 && rec.owner != std::this_thread::get_id()) {
            return kLockBusy;
        }
        rec.discarded = true;
        rec.depth = 0;
        rec.released.notify_all();
    }
    // Erasing drops only the table's reference; threads that got the record through Find keep it
    // alive and see discarded.
    table.locks.erase(it);
    return 0;
}

}  // namespace util
