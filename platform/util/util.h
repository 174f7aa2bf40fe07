// Small utilities the program expects of its run-time: clock, delay, paths, dates,
// thread locks and calls deferred to the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

namespace util {

// Blocks the calling thread; runs no event handling.
void Delay(double seconds);
// Seconds from an arbitrary origin, monotonic.
double Timer();
// Milliseconds from an arbitrary origin, monotonic (replaces clock() as a wall clock).
long long MonotonicMs();

// Splits a path written with "\" or "/" into its directory (with trailing separator)
// and its file name with extension. The drive is always empty here.
void SplitPath(const std::string& path, std::string* drive, std::string* dir, std::string* file);

// Local date "MM-DD-YYYY" and time "HH:MM:SS" (24 h).
std::string DateStr();
std::string TimeStr();

// Re-entrant locks for the holding thread. Results: 0 or negative.
using Lock = int;
[[nodiscard]] int CmtNewLock(Lock* lock);
[[nodiscard]] int CmtGetLock(Lock lock);
[[nodiscard]] int CmtReleaseLock(Lock lock);
[[nodiscard]] int CmtDiscardLock(Lock lock);

// Identifies the calling thread.
std::uintptr_t CurrThreadId();
using DeferredFn = void (*)(void* data);
// Queues fn(data) to run on the given thread between its events. The user-interface
// layer drains the queue of its thread; 0 when queued.
[[nodiscard]] int PostDeferredCallToThread(DeferredFn fn, void* data, std::uintptr_t threadId);
// Runs the calls queued for the calling thread that were queued before this call
// (calls re-posted while running wait for the next pass). Returns how many ran.
int RunDeferredCalls();
// True when calls are queued for the calling thread.
bool HasDeferredCalls();

}  // namespace util

namespace util {

// Text in the program's files is Windows-1252; inside the program it is UTF-8.
std::string Cp1252ToUtf8(const std::string& bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(const std::string& text);

}  // namespace util
