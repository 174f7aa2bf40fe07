// The program's folder as the build leaves it, for tests that start the program or its
// windows: the resource with its parts and the toolbar images.
#pragma once

#include <filesystem>

namespace dmv7test {

// Copies them into `to` (the test's own folder, made the program's current directory).
inline void CopyProgramFiles(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(DMV7_PROGRAM).parent_path();
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().extension() == ".uir") {
            fs::copy_file(entry.path(), to / entry.path().filename());
        }
    }
    fs::copy(from / "buttons", to / "buttons", fs::copy_options::recursive);
}

}  // namespace dmv7test
