// A fresh folder per test under the system's temporary directory; tests run in
// parallel, so every folder gets a name of its own. Test code only.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace dmv7test {

// The new folder, its name starting with prefix; an empty path when none could be made.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// Removes the folder with all in it, also when a test took away its write permission.
inline void RemoveTempDir(const std::filesystem::path& dir) {
    if (dir.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
}

// The folder for the life of the object. A constructor cannot stop the test, so a
// folder that could not be made is a failure the test goes on past.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix) : path_(MakeTempDir(prefix)) {
        EXPECT_FALSE(path_.empty()) << "no temporary folder for " << prefix;
    }
    ~TempDir() { RemoveTempDir(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace dmv7test
