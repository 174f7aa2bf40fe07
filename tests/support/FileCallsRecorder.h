// Records the system calls of the file helpers (platform/util/files.h) and fails the
// ones a test names, for as long as the object lives. Test code only.
#pragma once

#include <cerrno>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "platform/util/files.h"

namespace dmv7test {

class FileCallsRecorder : public util::FileCalls {
  public:
    struct Call {
        std::string name;   // "open", "read", "write", "fsync", "close", "rename", ...
        std::string path;   // open, rename (from), unlink, access, syncfolder
        std::string path2;  // rename (to)
        int fd = -1;        // read, write, fsync, close
        mode_t mode = 0;    // open
        std::size_t size = 0;
        long long result = 0;
    };

    std::vector<Call> calls;
    // Paths an access check refuses with EACCES, as for a user without rights.
    std::set<std::string> failAccess;
    // The call of this name fails with EIO once failAfter calls of it have passed.
    std::string failOn;
    int failAfter = 0;
    // A write takes at most this many bytes (0: all), as after a signal or near a
    // full disk.
    std::size_t writeLimit = 0;

    FileCallsRecorder() : previous_(util::SetFileCallsForTest(this)) {}
    ~FileCallsRecorder() override { util::SetFileCallsForTest(previous_); }
    FileCallsRecorder(const FileCallsRecorder&) = delete;
    FileCallsRecorder& operator=(const FileCallsRecorder&) = delete;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& c : calls) {
            names.push_back(c.name);
        }
        return names;
    }

    int Open(const char* path, int flags, mode_t mode) override {
        Call& c = Record("open");
        c.path = path;
        c.mode = mode;
        return Result(c, Fails("open") ? Fail() : util::FileCalls::Open(path, flags, mode));
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        Call& c = Record("read");
        c.fd = fd;
        c.size = size;
        return Result(c, Fails("read") ? Fail() : util::FileCalls::Read(fd, buffer, size));
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        Call& c = Record("write");
        c.fd = fd;
        c.size = size;
        if (writeLimit != 0 && size > writeLimit) {
            size = writeLimit;
        }
        return Result(c, Fails("write") ? Fail() : util::FileCalls::Write(fd, data, size));
    }
    int Fsync(int fd) override {
        Call& c = Record("fsync");
        c.fd = fd;
        return Result(c, Fails("fsync") ? Fail() : util::FileCalls::Fsync(fd));
    }
    int Close(int fd) override {
        Call& c = Record("close");
        c.fd = fd;
        // The descriptor is gone either way, as with a real failing close.
        const int r = util::FileCalls::Close(fd);
        return Result(c, Fails("close") ? Fail() : r);
    }
    int Rename(const char* from, const char* to) override {
        Call& c = Record("rename");
        c.path = from;
        c.path2 = to;
        return Result(c, Fails("rename") ? Fail() : util::FileCalls::Rename(from, to));
    }
    int Unlink(const char* path) override {
        Call& c = Record("unlink");
        c.path = path;
        return Result(c, Fails("unlink") ? Fail() : util::FileCalls::Unlink(path));
    }
    int Access(const char* path, int mode) override {
        Call& c = Record("access");
        c.path = path;
        if (failAccess.count(path) != 0) {
            errno = EACCES;
            return Result(c, -1);
        }
        return Result(c, Fails("access") ? Fail() : util::FileCalls::Access(path, mode));
    }
    int SyncFolder(const char* folder) override {
        Call& c = Record("syncfolder");
        c.path = folder;
        return Result(c, Fails("syncfolder") ? Fail() : util::FileCalls::SyncFolder(folder));
    }

  private:
    Call& Record(const char* name) {
        Call c;
        c.name = name;
        calls.push_back(c);
        return calls.back();
    }
    bool Fails(const char* name) {
        if (failOn != name) {
            return false;
        }
        return seen_++ >= failAfter;
    }
    static int Fail() {
        errno = EIO;
        return -1;
    }
    template <class T>
    T Result(Call& c, T r) {
        const int saved = errno;
        c.result = static_cast<long long>(r);
        errno = saved;
        return r;
    }

    util::FileCalls* previous_;
    int seen_ = 0;
};

}  // namespace dmv7test
