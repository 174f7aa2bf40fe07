// Whole-file saves that never leave a half-written file behind, and loads that take
// only regular files.
#include "platform/util/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/util/write_all.h"

namespace util {

int FileCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileCalls::Read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}
ssize_t FileCalls::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int FileCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int FileCalls::Close(int fd) {
    return ::close(fd);
}
int FileCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileCalls::Unlink(const char* path) {
    return ::unlink(path);
}
int FileCalls::Access(const char* path, int mode) {
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}
int FileCalls::SyncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int r = ::fsync(fd);
    ::close(fd);
    return r;
}

namespace {

FileCalls gRealCalls;
std::atomic<FileCalls*> gCalls{&gRealCalls};

FileCalls& Calls() {
    return CurrentFileCalls();
}

std::atomic<unsigned> gTempCounter{0};

// Everything up to and including the last '/', or "" for a name in the current folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name no other writer in this folder uses at the same time: process, counter and a
// random part (another process may reuse our pid after a crash left a file behind).
std::string TempPathFor(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string name = path.substr(folder.size());
    static thread_local std::mt19937 random{std::random_device{}()};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%08x", static_cast<long>(getpid()),
                  gTempCounter.fetch_add(1), static_cast<unsigned>(random()));
    // Keep the name well below the usual 255-byte limit of one path component.
    return folder + "." + name.substr(0, 64) + suffix;
}

// The file a save replaces: the path with its symbolic links followed to their end,
// as an editor writes through a link. False (errno set) on a loop.
bool FinalTarget(const std::string& path, std::string* out) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *out = current;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof link) {
            errno = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string target(link, static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : FolderOf(current) + target;
    }
    errno = ELOOP;
    return false;
}

WriteResult Failed(WriteStatus status, std::size_t written, int error) {
    return WriteResult{status, written, error != 0 ? error : EIO};
}

// Opens a regular file for reading without blocking on a FIFO or a device.
ReadResult OpenForReading(const std::string& path, int* fd) {
    const int f = Calls().Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (f < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kUnreadable;
    }
    struct stat info {};
    if (::fstat(f, &info) != 0 || !S_ISREG(info.st_mode)) {
        (void)Calls().Close(f);
        return ReadResult::kUnreadable;
    }
    const int flags = ::fcntl(f, F_GETFL);
    if (flags >= 0) {
        (void)::fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
    }
    *fd = f;
    return ReadResult::kOk;
}

// Reads until size bytes are in or the file ends; -1 on an error.
long long ReadFully(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = Calls().Read(fd, buffer + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

}  // namespace

int WriteAll(int fd, const char* data, std::size_t size, std::size_t* done) {
    *done = 0;
    while (*done < size) {
        const ssize_t n = Calls().Write(fd, data + *done, size - *done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno != 0 ? errno : EIO;
        }
        if (n == 0) {
            return ENOSPC;
        }
        *done += static_cast<std::size_t>(n);
    }
    return 0;
}

FileCalls& CurrentFileCalls() {
    return *gCalls.load(std::memory_order_acquire);
}

FileCalls* SetFileCallsForTest(FileCalls* calls) {
    return gCalls.exchange(calls != nullptr ? calls : &gRealCalls);
}

WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) {
    if (path.empty() || path.back() == '/') {
        return Failed(WriteStatus::kCannotOpen, 0, EISDIR);
    }
    std::string target;
    if (!FinalTarget(path, &target)) {
        return Failed(WriteStatus::kCannotOpen, 0, errno);
    }
    // The checks an open for writing makes, which a rename would skip: the user's
    // write protection and what kind of thing stands at the path.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return Failed(WriteStatus::kCannotOpen, 0, errno);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return Failed(WriteStatus::kCannotOpen, 0, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    }
    if (exists && Calls().Access(target.c_str(), W_OK) != 0) {
        return Failed(WriteStatus::kCannotOpen, 0, errno);
    }

    // Private until it has the old file's rights, so a restricted file's new contents
    // are never readable by others on the way.
    const mode_t createMode = exists ? 0600 : 0666;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempPathFor(target);
        fd = Calls().Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST) {
            return Failed(WriteStatus::kCannotOpen, 0, errno);
        }
    }
    if (fd < 0) {
        return Failed(WriteStatus::kCannotOpen, 0, EEXIST);
    }

    auto giveUp = [&](std::size_t written, int error) {
        if (fd >= 0) {
            (void)Calls().Close(fd);
        }
        (void)Calls().Unlink(temp.c_str());
        return Failed(WriteStatus::kCannotWrite, written, error);
    };
    std::size_t done = 0;
    if (const int error = WriteAll(fd, bytes.data(), bytes.size(), &done); error != 0) {
        return giveUp(done, error);
    }
    if (exists) {
        // Only root may give the file away; a user keeps a file of another owner as
        // theirs, as any editor does.
        (void)::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            return giveUp(done, errno);
        }
    }
    // The data must be on the disk before the name points at it, or a power cut
    // right after the rename can leave an empty file.
    if (Calls().Fsync(fd) != 0) {
        return giveUp(done, errno);
    }
    const int closed = Calls().Close(fd);
    fd = -1;
    if (closed != 0) {
        return giveUp(done, errno);
    }
    if (Calls().Rename(temp.c_str(), target.c_str()) != 0) {
        return giveUp(done, errno);
    }
    // Makes the rename itself durable. The new contents are in place either way, so
    // a failure here is no reason to report the save as failed.
    const std::string folder = FolderOf(target);
    (void)Calls().SyncFolder(folder.empty() ? "." : folder.c_str());
    return WriteResult{WriteStatus::kOk, done, 0};
}

ReadResult ReadWholeFile(const std::string& path, std::string* out, std::size_t maxBytes) {
    if (out == nullptr) {
        return ReadResult::kUnreadable;
    }
    int fd = -1;
    const ReadResult opened = OpenForReading(path, &fd);
    if (opened != ReadResult::kOk) {
        return opened;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        (void)Calls().Close(fd);
        return ReadResult::kUnreadable;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        (void)Calls().Close(fd);
        return ReadResult::kTooLarge;
    }
    // The file may grow while we read: read one byte past the limit to notice.
    const std::size_t room = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    std::string bytes;
    bytes.resize(std::min<unsigned long long>(room, info.st_size + 4096ULL));
    std::size_t done = 0;
    for (;;) {
        const long long n = ReadFully(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            (void)Calls().Close(fd);
            return ReadResult::kUnreadable;
        }
        done += static_cast<std::size_t>(n);
        if (done > maxBytes) {
            (void)Calls().Close(fd);
            return ReadResult::kTooLarge;
        }
        if (done < bytes.size()) {
            break;  // the end of the file
        }
        bytes.resize(bytes.size() < room / 2 ? bytes.size() * 2 : room);
    }
    (void)Calls().Close(fd);
    bytes.resize(done);
    *out = std::move(bytes);
    return ReadResult::kOk;
}

InputFile::~InputFile() {
    Close();
}

ReadResult InputFile::Open(const std::string& path) {
    Close();
    return OpenForReading(path, &fd_);
}

long long InputFile::Read(void* buffer, std::size_t size) {
    if (fd_ < 0) {
        return -1;
    }
    return ReadFully(fd_, static_cast<char*>(buffer), size);
}

void InputFile::Close() {
    if (fd_ >= 0) {
        (void)Calls().Close(fd_);
        fd_ = -1;
    }
}

}  // namespace util
