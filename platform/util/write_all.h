// Inside platform/util: the write loop of the saves and of the log.
#pragma once

#include <cstddef>

namespace util {

// Writes size bytes to fd through the file-call seam, again after a short write or an
// interrupted call: 0 when all went out, else the errno of the write that failed
// (ENOSPC for one that took nothing). *done holds the bytes written either way.
int WriteAll(int fd, const char* data, std::size_t size, std::size_t* done);

}  // namespace util
