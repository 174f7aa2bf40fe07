/*
 * Exercises the run-time utilities through their public calls: the real and the virtual clock with
 * the date and time texts, SplitPath, the Windows-1252 conversion, the per-thread queue of
 * deferred calls, the re-entrant locks, and the atomic file write and whole-file read. The
 * installed clock is process-wide, so each virtual-clock test installs its own through
 * ScopedClock, and leaving that scope puts the previous clock back. The lock and deferred-call
 * tests start a second thread and pass results back through atomics. Each atomic starts at a value
 * no call returns, so a loop can wait until it changes. File tests work in a fresh TempDir and end
 * by listing it, to show that no temporary file stays behind; the size-limit case runs in a forked
 * child.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/util/util.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test; tests run in parallel.
class TempDir : public dmv7test::TempDir {
  public:
    TempDir() : dmv7test::TempDir("dmv7-util") {}
};

using dmv7test::Slurp;
using dmv7test::Spit;

}  // namespace

TEST(Clock, DelayWaitsAtLeastItsTimeAndTimerAdvances) {
    const double t0 = util::Timer();
    const long long ms0 = util::MonotonicMs();
    // Waits 50 ms, so the timer must move at least 0.05 s and the millisecond count at least 50;
    // the 5 s bound catches a wait far longer than asked while leaving room for a busy machine.
    util::Delay(0.05);
    const double waited = util::Timer() - t0;
    EXPECT_GE(waited, 0.05);
    EXPECT_LT(waited, 5.0);
    EXPECT_GE(util::MonotonicMs() - ms0, 50);
}

TEST(Clock, DelayIgnoresNegativeAndNaN) {
    const double t0 = util::Timer();
    // None of the three waits may block, so together they stay well under a second.
    util::Delay(-3.0);
    util::Delay(std::nan(""));
    util::Delay(0.0);
    EXPECT_LT(util::Timer() - t0, 1.0);
}

// On the machine's clock the texts are the process's local date and time of the moment:
// month, day and year as localtime_r gives them, with month 1 for January.
TEST(Clock, DateAndTimeTextsAreTheLocalTimeOfTheMoment) {
    // Up to five tries; a try counts only when time() shows the same second before and after both
    // texts, so both expected texts can be built from that one second.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const std::string date = util::DateStr();
        const std::string time = util::TimeStr();
        if (std::time(nullptr) != before) {
            continue;  // a second passed in between: the moment is not one
        }
        std::tm local{};
        ASSERT_NE(localtime_r(&before, &local), nullptr);
        char expected[32];
        // tm_mon counts from 0 and tm_year from 1900, so May 2024 has tm_mon 4 and tm_year 124,
        // which gives 05-..-2024.
        std::snprintf(expected, sizeof expected, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900);
        EXPECT_EQ(date, expected);
        std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                      local.tm_sec);
        EXPECT_EQ(time, expected);
        return;
    }
    FAIL() << "no reading within one second";
}

TEST(Clock, VirtualDelayTakesNoRealTimeAndMovesEveryReading) {
    util::VirtualClock clock;
    const auto realStart = std::chrono::steady_clock::now();
    {
        // Installs the virtual clock for this block only; every clock call reads it until the
        // block ends.
        util::ScopedClock installed(clock);
        EXPECT_EQ(&util::CurrentClock(), &clock);
        const double t0 = util::Timer();
        const long long ms0 = util::MonotonicMs();
        const std::string time0 = util::TimeStr();
        // Sixty virtual seconds move Timer by exactly 60.0 and MonotonicMs by 60 000, with no real
        // waiting.
        for (int i = 0; i < 60; ++i) {
            util::Delay(1.0);
        }
        EXPECT_DOUBLE_EQ(util::Timer() - t0, 60.0);
        EXPECT_EQ(util::MonotonicMs() - ms0, 60'000);
        // A fresh virtual clock shows the local time 09:30:00, so one minute on it reads 09:31:00.
        EXPECT_EQ(time0, "09:30:00");
        EXPECT_EQ(util::TimeStr(), "09:31:00");
        // Neither a negative nor a NaN wait moves virtual time, as the unchanged millisecond count
        // shows.
        util::Delay(-1.0);
        util::Delay(std::nan(""));
        EXPECT_EQ(util::MonotonicMs() - ms0, 60'000);
        clock.SetUs(1);  // never back
        // Although the clock was set to 1 µs, the reading stays 60 000 ms past the start.
        EXPECT_EQ(util::MonotonicMs() - ms0, 60'000);
    }
    // Sixty virtual seconds must cost under five real ones, and the end of the block restores the
    // previous clock.
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(5));
    EXPECT_NE(&util::CurrentClock(), &clock);
}

TEST(Clock, VirtualLocalTimeRunsOnAcrossDaysMonthsAndYears) {
    struct Case {
        util::LocalTime set;
        double after;  // seconds
        const char* date;
        const char* time;
    };
    // Fractions of a second are cut off, so 0.999 s after 23:59:59 still shows 23:59:59. 2000 is a
    // leap year and 2100 is not. Month 13 rolls into January of the next year, and 10:60:75
    // becomes 11:01:15.
    const Case cases[] = {
        {{2024, 5, 17, 23, 59, 59}, 0.999, "05-17-2024", "23:59:59"},
        {{2024, 5, 17, 23, 59, 59}, 1.0, "05-18-2024", "00:00:00"},
        {{2024, 2, 28, 23, 59, 30}, 30.0, "02-29-2024", "00:00:00"},  // leap year
        {{2023, 2, 28, 23, 59, 30}, 30.0, "03-01-2023", "00:00:00"},
        {{2000, 2, 28, 23, 0, 0}, 3600.0, "02-29-2000", "00:00:00"},
        {{2100, 2, 28, 23, 0, 0}, 3600.0, "03-01-2100", "00:00:00"},
        {{2024, 12, 31, 23, 59, 59}, 1.5, "01-01-2025", "00:00:00"},
        {{2024, 1, 1, 0, 0, 0}, 86400.0 * 366, "01-01-2025", "00:00:00"},
        {{2024, 13, 1, 12, 0, 0}, 0.0, "01-01-2025", "12:00:00"},  // fields roll over
        {{2024, 3, 1, 10, 60, 75}, 0.0, "03-01-2024", "11:01:15"},
        {{1999, 12, 31, 8, 5, 9}, 7 * 86400.0, "01-07-2000", "08:05:09"},
    };
    for (const Case& c : cases) {
        util::VirtualClock clock;
        util::ScopedClock installed(clock);
        clock.AdvanceUs(123);  // setting the local time works from any moment
        clock.SetLocalTime(c.set);
        // Seconds become whole microseconds by rounding, so 1.5 s is 1 500 000 µs, and 23:59:59
        // plus that reads 00:00:00 of the next day.
        clock.AdvanceUs(std::llround(c.after * 1e6));
        EXPECT_EQ(util::DateStr(), c.date) << c.date << " " << c.time;
        EXPECT_EQ(util::TimeStr(), c.time) << c.date << " " << c.time;
    }
}

TEST(Clock, AHookOnEachLocalReadingLetsMidnightPassBetweenDateAndTime) {
    util::VirtualClock clock;
    util::ScopedClock installed(clock);
    clock.SetLocalTime({2024, 12, 31, 23, 59, 59});
    int reads = 0;
    // The hook runs on each local-time reading. On the first reading it moves the clock one second
    // on, yet that reading still gives the old date, so only the next reading falls on the new
    // day.
    clock.OnLocalTimeRead([&] {
        if (++reads == 1) {
            clock.AdvanceUs(1'000'000);
        }
    });
    // The date is read before midnight, the time after it.
    EXPECT_EQ(util::DateStr(), "12-31-2024");
    EXPECT_EQ(util::TimeStr(), "00:00:00");
    // Reading the date again after the time gives the new year.
    EXPECT_EQ(util::DateStr(), "01-01-2025");
    EXPECT_EQ(reads, 3);
    // A null hook removes it, so later readings are no longer counted.
    clock.OnLocalTimeRead(nullptr);
    EXPECT_EQ(util::TimeStr(), "00:00:00");
    EXPECT_EQ(reads, 3);
}

TEST(SplitPath, Table) {
    struct Case {
        const char* path;
        const char* dir;
        const char* file;
    };
    // The directory keeps the last separator of either kind, mixed ones included. A path with no
    // separator has an empty directory, and a path ending in one has an empty file name.
    // Drive-like text such as C: stays inside the directory.
    const Case cases[] = {
        {"kurve.dmr", "", "kurve.dmr"},
        {"/home/lab/kurve.dmr", "/home/lab/", "kurve.dmr"},
        {"buttons\\new.bmp", "buttons\\", "new.bmp"},
        {"C:\\Daten\\Mess ung\\log 1.txt", "C:\\Daten\\Mess ung\\", "log 1.txt"},
        {"a/b\\c.d.e", "a/b\\", "c.d.e"},
        {"/home/lab/", "/home/lab/", ""},
        {"/", "/", ""},
        {"", "", ""},
        {"ohne_endung", "", "ohne_endung"},
        {"Prüfung/Kennlinie ä.dme", "Prüfung/", "Kennlinie ä.dme"},
    };
    for (const Case& c : cases) {
        // Every output starts as x, so the checks prove each one is written; the drive becomes an
        // empty text.
        std::string drive = "x", dir = "x", file = "x";
        util::SplitPath(c.path, &drive, &dir, &file);
        EXPECT_EQ(drive, "") << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(file, c.file) << c.path;
    }
    std::string file;
    // The null outputs for drive and directory are skipped, and the file name still comes out.
    util::SplitPath("a/b.txt", nullptr, nullptr, &file);
    EXPECT_EQ(file, "b.txt");
}

TEST(CodePage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // All 256 bytes in one text go to UTF-8 and back to the same bytes.
    const std::string utf8 = util::Cp1252ToUtf8(all);
    EXPECT_EQ(util::Utf8ToCp1252(utf8), all);
    // Each byte on its own too, so no two bytes share a character.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(util::Utf8ToCp1252(util::Cp1252ToUtf8(one)), one) << b;
    }
}

TEST(CodePage, KnownCharacters) {
    EXPECT_EQ(util::Cp1252ToUtf8("\x80"), "€");
    EXPECT_EQ(util::Cp1252ToUtf8("\xE4\xF6\xFC\xC4\xD6\xDC\xDF"), "äöüÄÖÜß");
    EXPECT_EQ(util::Cp1252ToUtf8("\xB5"), "µ");
    EXPECT_EQ(util::Cp1252ToUtf8("\x9F"), "Ÿ");
    EXPECT_EQ(util::Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    // The other way, ü, ß, µ, ± and € each become their single code-page byte, and ASCII stays as
    // it is.
    EXPECT_EQ(util::Utf8ToCp1252("Grüße 5 µA ±€"),
              "Gr\xFC\xDF"
              "e 5 \xB5"
              "A \xB1\x80");
}

TEST(CodePage, UnmappableAndInvalidBecomeQuestionMarks) {
    // An overlong two-byte '/' gives one '?' per byte, while the three-byte overlong form gives a
    // single '?'. A broken sequence is replaced without swallowing the ASCII byte after it.
    const struct {
        const char* utf8;
        const char* cp1252;
    } cases[] = {
        {"中", "?"},             // outside the code page
        {"a😀b", "a?b"},          // four-byte character
        {"\u0080\u0085", "??"},  // C1 controls the code page has other meanings for
        {"\xFF", "?"},           // never in UTF-8
        {"\x80x", "?x"},         // stray continuation byte
        {"\xC3", "?"},           // truncated at the end
        {"\xE2\x82"
         "A",
         "?A"},                     // broken sequence keeps the next character
        {"\xC0\xAF", "??"},         // overlong '/'
        {"\xE0\x80\xAF", "?"},      // overlong, three bytes
        {"\xED\xA0\x80", "?"},      // surrogate
        {"\xF4\x90\x80\x80", "?"},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

namespace {
// The data a deferred call receives: how often it ran, how many more times it queues itself, and
// an optional shared log that takes its name letter, so a test can see the order of runs.
struct Counter {
    int runs = 0;
    int repostsLeft = 0;
    std::vector<char>* log = nullptr;
    char name = '?';
};

// Counts the run and logs it. While reposts are left, it queues itself again on the calling
// thread, which is the thread draining the queue.
void CountAndRepost(void* data) {
    auto* c = static_cast<Counter*>(data);
    ++c->runs;
    if (c->log != nullptr) {
        c->log->push_back(c->name);
    }
    if (c->repostsLeft > 0) {
        --c->repostsLeft;
        EXPECT_EQ(util::PostDeferredCallToThread(CountAndRepost, c, util::CurrThreadId()), 0);
    }
}
}  // namespace

TEST(DeferredCalls, ARepostingCallRunsOncePerPassAndOthersGetTheirTurn) {
    std::vector<char> log;
    // R queues itself again up to 100 times; E runs once per posting.
    Counter repeat{0, 100, &log, 'R'};
    Counter event{0, 0, &log, 'E'};
    const auto self = util::CurrThreadId();
    EXPECT_FALSE(util::HasDeferredCalls());
    ASSERT_EQ(util::PostDeferredCallToThread(CountAndRepost, &repeat, self), 0);
    ASSERT_EQ(util::PostDeferredCallToThread(CountAndRepost, &event, self), 0);
    EXPECT_TRUE(util::HasDeferredCalls());

    // The first pass runs both calls; the repost that R makes during the pass waits for the next
    // pass.
    EXPECT_EQ(util::RunDeferredCalls(), 2);
    EXPECT_EQ(repeat.runs, 1);
    EXPECT_EQ(event.runs, 1);
    // Something queued between passes, like a mouse release, runs in the next pass.
    ASSERT_EQ(util::PostDeferredCallToThread(CountAndRepost, &event, self), 0);
    // Pass two finds R's repost first and then this E, so the log reads R E R E.
    EXPECT_EQ(util::RunDeferredCalls(), 2);
    EXPECT_EQ(log, (std::vector<char>{'R', 'E', 'R', 'E'}));
    // Pass three runs only R, which queues itself again: three runs, 97 reposts left and one call
    // waiting.
    EXPECT_EQ(util::RunDeferredCalls(), 1);
    EXPECT_EQ(repeat.runs, 3);

    // The repeat ends when its record is discarded.
    EXPECT_EQ(util::CancelDeferredCalls(CountAndRepost, &repeat), 1);
    EXPECT_FALSE(util::HasDeferredCalls());
    EXPECT_EQ(util::RunDeferredCalls(), 0);
}

TEST(DeferredCalls, CallsGoToTheThreadTheyArePostedTo) {
    Counter c;
    // CurrThreadId never returns 0, so 0 marks the worker's id as not yet known.
    std::atomic<std::uintptr_t> workerId{0};
    std::atomic<bool> posted{false};
    std::atomic<int> ranOnWorker{0};
    std::thread worker([&] {
        workerId = util::CurrThreadId();
        while (!posted) {
            std::this_thread::yield();
        }
        // The worker drains only its own queue, which holds the one call posted to it.
        ranOnWorker = util::RunDeferredCalls();
    });
    while (workerId == 0) {
        std::this_thread::yield();
    }
    EXPECT_NE(workerId.load(), util::CurrThreadId());
    ASSERT_EQ(util::PostDeferredCallToThread(CountAndRepost, &c, workerId), 0);
    EXPECT_FALSE(util::HasDeferredCalls());  // not queued for this thread
    // The main thread's own pass finds nothing to run.
    EXPECT_EQ(util::RunDeferredCalls(), 0);
    posted = true;
    worker.join();
    EXPECT_EQ(ranOnWorker.load(), 1);
    EXPECT_EQ(c.runs, 1);
}

TEST(DeferredCalls, BadArguments) {
    // Both posts are refused: the first has no function, and the second has null data and thread
    // 0, an id CurrThreadId never gives.
    EXPECT_EQ(util::PostDeferredCallToThread(nullptr, nullptr, util::CurrThreadId()),
              util::kDeferredBadArgument);
    EXPECT_EQ(util::PostDeferredCallToThread(CountAndRepost, nullptr, 0),
              util::kDeferredBadArgument);
}

TEST(Locks, ReentrantForTheHolder) {
    util::Lock lock = 0;
    ASSERT_EQ(util::CmtNewLock(&lock), 0);
    EXPECT_GT(lock, 0);
    // Two acquisitions by one thread need two releases; a third release finds the count at zero
    // and reports kLockNotHeld.
    EXPECT_EQ(util::CmtGetLock(lock), 0);
    EXPECT_EQ(util::CmtGetLock(lock), 0);
    EXPECT_EQ(util::CmtReleaseLock(lock), 0);
    EXPECT_EQ(util::CmtReleaseLock(lock), 0);
    EXPECT_EQ(util::CmtReleaseLock(lock), util::kLockNotHeld);
    // A free lock may be discarded. After that, every call with its handle reports kLockInvalid,
    // including a second discard.
    EXPECT_EQ(util::CmtDiscardLock(lock), 0);
    EXPECT_EQ(util::CmtGetLock(lock), util::kLockInvalid);
    EXPECT_EQ(util::CmtReleaseLock(lock), util::kLockInvalid);
    EXPECT_EQ(util::CmtDiscardLock(lock), util::kLockInvalid);
    EXPECT_EQ(util::CmtNewLock(nullptr), util::kLockBadArgument);

    util::Lock next = 0;
    ASSERT_EQ(util::CmtNewLock(&next), 0);
    EXPECT_NE(next, lock);  // handles are not reused
    EXPECT_EQ(util::CmtDiscardLock(next), 0);
}

TEST(Locks, SecondThreadWaitsUntilTheLastRelease) {
    util::Lock lock = 0;
    ASSERT_EQ(util::CmtNewLock(&lock), 0);
    // The main thread holds the lock twice, so the other thread may take it only after the second
    // release.
    ASSERT_EQ(util::CmtGetLock(lock), 0);
    ASSERT_EQ(util::CmtGetLock(lock), 0);

    std::atomic<bool> acquired{false};
    // No call returns 1, so that value marks a result that is not in yet.
    std::atomic<int> otherRelease{1};
    std::atomic<int> otherDiscard{1};
    std::atomic<bool> mayRelease{false};
    std::thread other([&] {
        // Not the holder: it may neither release nor discard the lock.
        otherRelease = util::CmtReleaseLock(lock);
        otherDiscard = util::CmtDiscardLock(lock);
        EXPECT_EQ(util::CmtGetLock(lock), 0);
        acquired = true;
        while (!mayRelease) {
            std::this_thread::yield();
        }
        EXPECT_EQ(util::CmtReleaseLock(lock), 0);
    });
    // The discard result is written after the release result, so once it changes both are in.
    while (otherDiscard == 1) {
        std::this_thread::yield();
    }
    EXPECT_EQ(otherRelease.load(), util::kLockNotHeld);
    EXPECT_EQ(otherDiscard.load(), util::kLockBusy);
    // Waiting longer only makes a wrong early acquire more likely to show.
    util::Delay(0.05);
    // After the first release the lock is still held once, so the waiter must still be blocked.
    EXPECT_FALSE(acquired);
    ASSERT_EQ(util::CmtReleaseLock(lock), 0);
    util::Delay(0.05);
    EXPECT_FALSE(acquired);
    ASSERT_EQ(util::CmtReleaseLock(lock), 0);
    // The second release frees the lock, and the waiter takes it.
    while (!acquired) {
        std::this_thread::yield();
    }
    // Now the other thread holds it.
    EXPECT_EQ(util::CmtReleaseLock(lock), util::kLockNotHeld);
    // Lets the other thread give the lock back, after which the lock is free and may be discarded.
    mayRelease = true;
    other.join();
    EXPECT_EQ(util::CmtDiscardLock(lock), 0);
}

TEST(Locks, DiscardWakesAWaiterWithAnError) {
    util::Lock lock = 0;
    ASSERT_EQ(util::CmtNewLock(&lock), 0);
    ASSERT_EQ(util::CmtGetLock(lock), 0);
    std::atomic<int> result{1};
    std::atomic<bool> started{false};
    std::thread waiter([&] {
        started = true;
        result = util::CmtGetLock(lock);
    });
    while (!started) {
        std::this_thread::yield();
    }
    util::Delay(0.02);  // most likely waiting by now; either way it must fail
    // The main thread holds the lock, so it may discard it, and the blocked waiter then reports
    // kLockInvalid.
    EXPECT_EQ(util::CmtDiscardLock(lock), 0);
    waiter.join();
    EXPECT_EQ(result.load(), util::kLockInvalid);
}

TEST(Files, WriteCreatesAndReplacesLeavingNoTemporary) {
    TempDir dir;
    const std::string path = dir.File("daten.bin");
    // Eight bytes with a NUL, 0xFF and CR LF, built with an explicit length so the NUL does not
    // end the text.
    std::string bytes("\0\x01\xFFzwei\r\n", 8);
    ASSERT_TRUE(util::WriteFileAtomically(path, bytes).ok());
    EXPECT_EQ(Slurp(path), bytes);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // Replacing a file with mode 0640 keeps that mode on the new one.
    ASSERT_TRUE(util::WriteFileAtomically(path, "neu").ok());
    EXPECT_EQ(Slurp(path), "neu");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);  // the old file's permissions are kept
    // An empty write leaves an empty file, not a missing one.
    ASSERT_TRUE(util::WriteFileAtomically(path, "").ok());
    EXPECT_EQ(Slurp(path), "");
    // Only the target remains: none of the three writes left a temporary file.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"daten.bin"});
}

TEST(Files, FailedWriteKeepsTheTargetAndRemovesTheTemporary) {
    TempDir dir;
    // A target that is a folder cannot be replaced by a file.
    const std::string folder = dir.File("ordner");
    ASSERT_TRUE(fs::create_directory(folder));
    Spit(folder + "/inhalt", "bleibt");
    // Writing over a folder fails to open and leaves the folder and its content as they were.
    EXPECT_EQ(util::WriteFileAtomically(folder, "neu").status, util::WriteStatus::kCannotOpen);
    EXPECT_EQ(Slurp(folder + "/inhalt"), "bleibt");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ordner"});
    // A folder that does not exist.
    EXPECT_EQ(util::WriteFileAtomically(dir.File("fehlt/datei.txt"), "neu").status,
              util::WriteStatus::kCannotOpen);
    // An empty path and a path ending in a separator fail the same way, and the listing shows
    // nothing left behind.
    EXPECT_EQ(util::WriteFileAtomically("", "neu").status, util::WriteStatus::kCannotOpen);
    EXPECT_EQ(util::WriteFileAtomically(dir.File("ordner/"), "neu").status,
              util::WriteStatus::kCannotOpen);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ordner"});
}

TEST(Files, WriteFailingMidwayKeepsTheTarget) {
    TempDir dir;
    const std::string path = dir.File("alt.txt");
    Spit(path, "alter Inhalt");
    // A file-size limit makes the writes fail as on a full disk; in a child process,
    // so the limit touches nothing else.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without ignoring SIGXFSZ, the file-size limit would kill the child; with it ignored, the
        // write that passes the limit fails with EFBIG instead.
        signal(SIGXFSZ, SIG_IGN);
        // With soft and hard limits of 16 bytes, the first 16 of the 10 000 go out and then
        // writing fails.
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        const util::WriteResult r = util::WriteFileAtomically(path, std::string(10000, 'x'));
        // The exit code carries the verdict: 0 only for kCannotWrite after exactly 16 bytes with
        // EFBIG.
        _exit(r.status == util::WriteStatus::kCannotWrite && r.bytesWritten == 16 &&
                      r.error == EFBIG
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported as done";
    // The old content is still there, and no temporary file remains.
    EXPECT_EQ(Slurp(path), "alter Inhalt");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"alt.txt"});
}

TEST(Files, ReadWholeFileResults) {
    TempDir dir;
    const std::string path = dir.File("a.txt");
    Spit(path, std::string("abc\0def", 7));
    std::string out = "unverändert";
    // The file is 7 bytes with a NUL inside; a limit of 100 or exactly 7 reads it whole, and the
    // limit is inclusive.
    EXPECT_EQ(util::ReadWholeFile(path, &out, 100), util::ReadResult::kOk);
    EXPECT_EQ(out, std::string("abc\0def", 7));
    EXPECT_EQ(util::ReadWholeFile(path, &out, 7), util::ReadResult::kOk);

    out = "unverändert";
    // A limit one byte below the size reports kTooLarge.
    EXPECT_EQ(util::ReadWholeFile(path, &out, 6), util::ReadResult::kTooLarge);
    EXPECT_EQ(util::ReadWholeFile(dir.File("fehlt.txt"), &out, 100), util::ReadResult::kMissing);
    // A path below a regular file counts as missing, like a file that does not exist.
    EXPECT_EQ(util::ReadWholeFile(path + "/darunter", &out, 100), util::ReadResult::kMissing);
    // An empty name, a FIFO and a null output pointer are each reported unreadable.
    EXPECT_EQ(util::ReadWholeFile(dir.File(""), &out, 100), util::ReadResult::kUnreadable);
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(util::ReadWholeFile(fifo, &out, 100), util::ReadResult::kUnreadable);
    EXPECT_EQ(util::ReadWholeFile(path, nullptr, 100), util::ReadResult::kUnreadable);
    // out was set before the failing calls, and none of them changed it.
    EXPECT_EQ(out, "unverändert");
}
