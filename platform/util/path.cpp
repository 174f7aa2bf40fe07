// Splitting paths written with either separator.
#include "platform/util/util.h"

namespace util {

void SplitPath(const std::string& path, std::string* drive, std::string* dir, std::string* file) {
    // Whichever separator comes last cuts the path, and dir keeps it: for "a\\b/c.txt", dir is
    // "a\\b/" and file is "c.txt"; with no separator, dir is empty.
    const std::size_t cut = path.find_last_of("\\/");
    const std::size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
    if (drive != nullptr) {
        // The drive is always emptied, so a drive prefix stays at the front of dir.
        drive->clear();
    }
    if (dir != nullptr) {
        *dir = path.substr(0, nameStart);
    }
    if (file != nullptr) {
        *file = path.substr(nameStart);
    }
}

}  // namespace util
