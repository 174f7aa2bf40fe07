// One scratch file per fuzzing process, in a folder of its own under TMPDIR that is
// removed at exit, for fuzz targets that must also read their input from a real
// file. Test code only.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace dmv7test {

namespace scratch_detail {
inline std::string& Folder() {
    static std::string folder;
    return folder;
}
inline std::string& File() {
    static std::string file;
    return file;
}
inline void Remove() {
    unlink(File().c_str());
    rmdir(Folder().c_str());
}
}  // namespace scratch_detail

// Writes bytes as the scratch file (named `name` on its first use) and returns its
// path; aborts when no scratch file can be had, as a fuzz target cannot go on then.
inline const std::string& WriteScratchFile(const char* name, const std::string& bytes) {
    std::string& file = scratch_detail::File();
    if (file.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/dmv7-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "no scratch folder\n");
            std::abort();
        }
        scratch_detail::Folder() = pattern;
        file = pattern + "/" + name;
        std::atexit(scratch_detail::Remove);
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "cannot write the scratch file\n");
        std::abort();
    }
    std::fclose(f);
    return file;
}

}  // namespace dmv7test
