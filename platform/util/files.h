// Files the way a careful desktop program treats them: a save never leaves a half
// file or overrides the user's write protection, and a load never blocks on a FIFO
// or takes a folder or device for a file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace util {

// ---- Saving --------------------------------------------------------------------

enum class WriteStatus : int {
    kOk = 0,
    // Nothing was written and the target is as it was: the path names a folder, FIFO
    // or device, the existing file is write-protected for this user, a folder on the
    // way is missing, or no temporary file can be made next to the target.
    kCannotOpen,
    // Writing, flushing or replacing failed part way; the target is as it was.
    kCannotWrite,
};

struct WriteResult {
    WriteStatus status = WriteStatus::kOk;
    // How many of the caller's bytes reached the file before the failure (all of them
    // when the flush or the replace failed), so a caller can tell which of its parts
    // was being written.
    std::size_t bytesWritten = 0;
    int error = 0;  // errno of the call that failed, 0 on success

    bool ok() const { return status == WriteStatus::kOk; }
};

// Replaces the file whole: writes a temporary file next to the target, flushes it to
// the disk, renames it over the target and flushes the folder. The target keeps its
// permission bits and, where the process may set them, its owner and group. A
// symbolic link is written through: the file it points to is replaced (created when
// the link dangles) and the link stays. On failure the temporary is removed and the
// target stays byte for byte as it was.
[[nodiscard]] WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes);

// The one mapping of a save's result to a window's error codes: 0 when it succeeded,
// else the code for "cannot be opened" or the code for "cannot be written".
[[nodiscard]] constexpr int SaveErrorCode(const WriteResult& result, int cannotOpenCode,
                                          int cannotWriteCode) {
    switch (result.status) {
        case WriteStatus::kOk:
            return 0;
        case WriteStatus::kCannotOpen:
            return cannotOpenCode;
        case WriteStatus::kCannotWrite:
            break;
    }
    return cannotWriteCode;
}

// ---- Loading -------------------------------------------------------------------

enum class ReadResult : int {
    kOk = 0,
    kMissing,     // no such file (or a folder on the way is missing)
    kUnreadable,  // exists but is not a readable regular file, or reading failed
    kTooLarge,    // longer than the caller's limit
};

// Reads a regular file whole; *out is changed only on kOk.
[[nodiscard]] ReadResult ReadWholeFile(const std::string& path, std::string* out,
                                       std::size_t maxBytes);

// A regular file open for reading, for readers that take a file piece by piece (the
// binary loaders, the line reader). Opening never blocks: a FIFO, a folder or a
// device at the path is refused as kUnreadable.
class InputFile {
  public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // kOk, kMissing or kUnreadable; closes a file opened before.
    [[nodiscard]] ReadResult Open(const std::string& path);
    // Reads until `size` bytes are in or the file ends: the count read (less than
    // size only at the end), or -1 on a read error.
    [[nodiscard]] long long Read(void* buffer, std::size_t size);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// ---- Test seam -----------------------------------------------------------------

// The system calls of the file helpers above and of the text files (textfile.h). The
// program uses the real ones; a test installs its own to record their order or make
// one fail as a full disk, a lost USB stick or a user without rights would.
class FileCalls {
  public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    // May this process write the existing file (W_OK by the effective user)?
    virtual int Access(const char* path, int mode);
    // Flushes a folder's entries (a rename in it) to the disk.
    virtual int SyncFolder(const char* folder);
};

// Installs calls (nullptr: the real ones again); returns the ones installed before.
FileCalls* SetFileCallsForTest(FileCalls* calls);
// The calls in force: the real ones unless a test installed its own.
FileCalls& CurrentFileCalls();

}  // namespace util
