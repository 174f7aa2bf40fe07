// Small utilities the program expects of its run-time: clock, delay, paths, dates,
// thread locks, calls deferred to the user-interface thread and the Windows-1252 code
// page of the program's files. Files and numbers as text have headers of their own,
// included here for the callers that know only this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/util/clock.h"
#include "platform/util/files.h"
#include "platform/util/numbers.h"

namespace util {

// The five calls below read the clock installed with SetClock (clock.h): the real
// clock, or in tests a virtual one.

// Blocks the calling thread; runs no event handling. Negative or NaN waits return at
// once. On a virtual clock it moves the time on and returns at once.
void Delay(double seconds);
// Seconds from an arbitrary origin, monotonic.
double Timer();
// Milliseconds from an arbitrary origin, monotonic (replaces clock() as a wall clock).
long long MonotonicMs();

// Splits a path written with "\" or "/" into its directory (everything up to and
// including the last separator, so it keeps its trailing separator) and its file name
// with extension. The drive is always empty here: there are no drive letters on this
// platform. Any output pointer may be null.
void SplitPath(const std::string& path, std::string* drive, std::string* dir, std::string* file);

// Local date "MM-DD-YYYY" and time "HH:MM:SS" (24 h); each reads the clock once, so a
// caller that needs both of one moment reads the date again after the time.
std::string DateStr();
std::string TimeStr();

// Re-entrant locks: the holding thread may take a lock again and must release it as
// often as it took it. Handles are positive and never reused. Results: 0 or one of
// the negative codes below.
using Lock = int;
inline constexpr int kLockBadArgument = -1;  // null output pointer
inline constexpr int kLockInvalid = -2;      // no such lock, or discarded while waiting
inline constexpr int kLockNotHeld = -3;      // released by a thread that does not hold it
inline constexpr int kLockBusy = -4;         // discarded while another thread holds it
inline constexpr int kLockNoResources = -5;  // handle numbers exhausted
[[nodiscard]] int CmtNewLock(Lock* lock);
// Blocks until the lock is free or already held by the calling thread.
[[nodiscard]] int CmtGetLock(Lock lock);
[[nodiscard]] int CmtReleaseLock(Lock lock);
// Allowed when the lock is free or held by the calling thread; threads still waiting
// for it then get kLockInvalid.
[[nodiscard]] int CmtDiscardLock(Lock lock);

// Identifies the calling thread; never 0.
std::uintptr_t CurrThreadId();

// The user-interface thread. Starting the interface (ui::InitUserInterface, the test
// driver) claims the calling thread; in debug builds every user-interface and
// serial-port call made from another thread then aborts with a message naming the call,
// since neither layer is made for a second thread. Release builds check nothing.
void ClaimInterfaceThread();
// Drops the claim (the test driver at its end): any thread passes again.
void ReleaseInterfaceThread();
void CheckInterfaceThread(const char* call);
using DeferredFn = void (*)(void* data);
inline constexpr int kDeferredBadArgument = -1;
// Queues fn(data) to run on the given thread between its events. The user-interface
// layer drains the queue of its thread with RunDeferredCalls; 0 when queued.
[[nodiscard]] int PostDeferredCallToThread(DeferredFn fn, void* data, std::uintptr_t threadId);
// Runs the calls queued for the calling thread that were queued before this call;
// calls posted while it runs (a call re-posting itself) wait for the next pass, so the
// events queued in between get their turn. Returns how many ran.
int RunDeferredCalls();
// True when calls are queued for the calling thread.
bool HasDeferredCalls();
// Removes every queued call of fn with data, on any thread, so that an object being
// freed is not handed to a call still waiting. Returns how many were removed.
int CancelDeferredCalls(DeferredFn fn, void* data);

}  // namespace util

namespace util {

// Text in the program's files is Windows-1252; inside the program it is UTF-8.
// All 256 bytes convert; the five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become U+0081 etc. and back, so no byte is lost.
std::string Cp1252ToUtf8(const std::string& bytes);
// Characters that Windows-1252 cannot hold, and invalid UTF-8, become '?'.
std::string Utf8ToCp1252(const std::string& text);

}  // namespace util
