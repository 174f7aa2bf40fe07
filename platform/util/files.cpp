// Whole-file reads and writes that never leave a half-written file behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/util/util.h"

namespace util {

namespace {
std::atomic<unsigned> gTempCounter{0};

// A name no other writer in this folder uses at the same time: process, counter and a
// random part (another process may reuse our pid after a crash left a file behind).
std::string TempPathFor(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    static thread_local std::mt19937 random{std::random_device{}()};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%08x", static_cast<long>(getpid()),
                  gTempCounter.fetch_add(1), static_cast<unsigned>(random()));
    // Keep the name well below the usual 255-byte limit of one path component.
    return folder + "." + name.substr(0, 64) + suffix;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here no longer risks the old contents.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}
}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    if (path.empty() || path.back() == '/') {
        return false;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempPathFor(path);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    struct stat old {};
    if (ok && stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

ReadResult ReadWholeFile(const std::string& path, std::string* out, std::size_t maxBytes) {
    if (out == nullptr) {
        return ReadResult::kUnreadable;
    }
    // Non-blocking, so that a FIFO at the path cannot hang the open; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kUnreadable;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return ReadResult::kUnreadable;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        close(fd);
        return ReadResult::kTooLarge;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // The file may grow while we read: read one byte past the limit to notice.
    char probe[4096];
    for (;;) {
        ssize_t n;
        if (done < bytes.size()) {
            n = read(fd, bytes.data() + done, bytes.size() - done);
        } else {
            n = read(fd, probe, sizeof probe);
            if (n > 0) {
                if (done + static_cast<std::size_t>(n) > maxBytes) {
                    close(fd);
                    return ReadResult::kTooLarge;
                }
                bytes.append(probe, static_cast<std::size_t>(n));
            }
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            close(fd);
            return ReadResult::kUnreadable;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(done);
    *out = std::move(bytes);
    return ReadResult::kOk;
}

}  // namespace util
