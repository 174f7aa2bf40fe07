// Text files: the line reader of the imports, the whole-file builder of the exports
// and the append-only log.
#include "platform/util/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/util/cp1252_units.h"
#include "platform/util/util.h"
#include "platform/util/write_all.h"

namespace util {

// ---- LineReader ----------------------------------------------------------------

LineReader::LineReader(std::size_t maxChars, std::size_t chunkBytes)
    : maxChars_(maxChars), chunkBytes_(std::max<std::size_t>(chunkBytes, 1)) {}

ReadResult LineReader::Open(const std::string& path) {
    Close();
    const ReadResult r = file_.Open(path);
    if (r == ReadResult::kOk) {
        fromFile_ = true;
        end_ = false;
    }
    return r;
}

void LineReader::OpenBytes(std::string bytes) {
    Close();
    buffer_ = std::move(bytes);
    end_ = true;
}

void LineReader::Close() {
    file_.Close();
    fromFile_ = false;
    buffer_.clear();
    pos_ = 0;
    end_ = true;
    failed_ = false;
    skipLf_ = false;
}

// The next chunk of the file in place of the one used up; false on a read error.
bool LineReader::Fill() {
    buffer_.resize(chunkBytes_);
    const long long n = file_.Read(buffer_.data(), buffer_.size());
    if (n < 0) {
        buffer_.clear();
        pos_ = 0;
        return false;
    }
    buffer_.resize(static_cast<std::size_t>(n));
    pos_ = 0;
    end_ = static_cast<std::size_t>(n) < chunkBytes_;
    return true;
}

LineReader::Status LineReader::Next(std::string* line) {
    if (failed_) {
        return Status::kError;
    }
    std::string bytes;
    bool started = false;
    for (;;) {
        if (pos_ == buffer_.size()) {
            if (end_ || !fromFile_) {
                buffer_.clear();
                pos_ = 0;
                if (!started) {
                    return Status::kEnd;
                }
                break;  // a last line without a line end
            }
            if (!Fill()) {
                failed_ = true;
                return Status::kError;
            }
            continue;
        }
        if (skipLf_) {
            skipLf_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        started = true;
        const std::size_t stop = buffer_.find_first_of("\r\n", pos_);
        const std::size_t textEnd = stop == std::string::npos ? buffer_.size() : stop;
        if (bytes.size() < maxChars_) {
            bytes.append(buffer_, pos_, std::min(textEnd - pos_, maxChars_ - bytes.size()));
        }
        pos_ = textEnd;
        if (stop != std::string::npos) {
            skipLf_ = buffer_[stop] == '\r';
            ++pos_;
            break;
        }
    }
    *line = Cp1252ToUtf8(bytes);
    return Status::kLine;
}

// ---- SplitFields ---------------------------------------------------------------

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", i);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t stop = line.find_first_of(" \t", start);
        if (stop == std::string_view::npos) {
            stop = line.size();
        }
        fields.push_back(line.substr(start, stop - start));
        i = stop;
    }
    return fields;
}

// ---- TextFile and LogFile: the file form of program text -------------------------

namespace {

// Windows-1252 with CR LF for "\n"; starts[k] is the offset in text of the character
// that file byte k belongs to.
std::string FileForm(std::string_view text, std::vector<std::size_t>* starts) {
    std::string bytes;
    std::vector<std::size_t> units;
    Utf8ToCp1252Units(text, &bytes, starts != nullptr ? &units : nullptr);
    const auto lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    if (lineEnds == 0) {
        if (starts != nullptr) {
            *starts = std::move(units);
        }
        return bytes;
    }
    std::string out;
    out.reserve(bytes.size() + lineEnds);
    if (starts != nullptr) {
        starts->clear();
        starts->reserve(bytes.size() + lineEnds);
    }
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (bytes[k] == '\n') {
            out.push_back('\r');
            if (starts != nullptr) {
                starts->push_back(units[k]);
            }
        }
        out.push_back(bytes[k]);
        if (starts != nullptr) {
            starts->push_back(units[k]);
        }
    }
    return out;
}

}  // namespace

void TextFile::AddLine(std::string_view text, int code) {
    bytes_ += FileForm(text, nullptr);
    bytes_ += "\r\n";
    ends_.push_back(bytes_.size());
    codes_.push_back(code);
}

int TextFile::CodeAt(std::size_t offset) const {
    if (codes_.empty()) {
        return 0;
    }
    const auto it = std::upper_bound(ends_.begin(), ends_.end(), offset);
    if (it == ends_.end()) {
        return codes_.back();
    }
    return codes_[static_cast<std::size_t>(it - ends_.begin())];
}

int TextFile::Save(const std::string& path, int cannotOpenCode) const {
    const WriteResult r = WriteFileAtomically(path, bytes_);
    if (r.ok()) {
        return 0;
    }
    return SaveErrorCode(r, cannotOpenCode, CodeAt(r.bytesWritten));
}

LogFile::~LogFile() {
    Close();
}

WriteStatus LogFile::Open(const std::string& path) {
    Close();
    FileCalls& calls = CurrentFileCalls();
    // The checks of a save: no folder, FIFO or device, and the user's write protection.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || calls.Access(path.c_str(), W_OK) != 0) {
            return WriteStatus::kCannotOpen;
        }
    } else if (errno != ENOENT) {
        return WriteStatus::kCannotOpen;
    }
    // Non-blocking, so a FIFO slipped in since the check cannot hang the open.
    const int fd = calls.Open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return WriteStatus::kCannotOpen;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        (void)calls.Close(fd);
        return WriteStatus::kCannotOpen;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    fd_ = fd;
    return WriteStatus::kOk;
}

WriteResult LogFile::Append(std::string_view text) {
    if (fd_ < 0) {
        return WriteResult{WriteStatus::kCannotWrite, 0, EBADF};
    }
    std::vector<std::size_t> starts;
    const std::string bytes = FileForm(text, &starts);
    // How much of the caller's text the first `written` file bytes carry whole.
    auto textDone = [&](std::size_t written) {
        return written >= bytes.size() ? text.size() : starts[written];
    };
    // One call for the whole line; only a short write (a signal, a full disk) makes a
    // second one for the rest, which then tells the reason.
    std::size_t done = 0;
    if (const int error = WriteAll(fd_, bytes.data(), bytes.size(), &done); error != 0) {
        return WriteResult{WriteStatus::kCannotWrite, textDone(done), error};
    }
    return WriteResult{WriteStatus::kOk, text.size(), 0};
}

void LogFile::Close() {
    if (fd_ >= 0) {
        (void)CurrentFileCalls().Close(fd_);
        fd_ = -1;
    }
}

}  // namespace util
