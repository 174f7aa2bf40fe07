// For the benchmarks that start the program: a fresh temporary folder holding the
// program's resource files and a settings file, as the program starts in.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dmv7rsteuerung.h"

namespace dmv7bench {

// The folder named from `muster` (ending in XXXXXX) with the .uir files beside the
// resource and dmv7Steuerung.ini holding `einstellungen`; empty when it cannot be made.
inline std::filesystem::path Programmordner(const std::string& muster, const char* einstellungen) {
    namespace fs = std::filesystem;
    std::string name = (fs::temp_directory_path() / muster).string();
    if (mkdtemp(name.data()) == nullptr) {
        return {};
    }
    const fs::path ordner = name;
    for (const auto& e : fs::directory_iterator(fs::path(DMV7RSTEUERUNG_UIR_PATH).parent_path())) {
        if (e.path().extension() == ".uir") {
            fs::copy_file(e.path(), ordner / e.path().filename());
        }
    }
    std::FILE* ini = std::fopen((ordner / "dmv7Steuerung.ini").c_str(), "w");
    if (ini != nullptr) {
        std::fputs(einstellungen, ini);
        std::fclose(ini);
    }
    return ordner;
}

}  // namespace dmv7bench
