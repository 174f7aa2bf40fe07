// For the benchmarks that run the program in the Qt window: the window system, a fresh
// program folder as the current folder, one window module registered, the program
// started.
#pragma once

#include <cstdio>
#include <filesystem>

#include "bench/Programmordner.h"
#include "frame/Steuerung.h"
#include "platform/ui/qt/qt_ui.h"

namespace dmv7bench {

// The program folder, or an empty path with the reason on stderr when a step fails.
inline std::filesystem::path ProgrammImQtFensterStarten(int argc, char** argv,
                                                        const char* ordnermuster,
                                                        void (*modulAnmelden)()) {
    if (ui::qt::Initialize(argc, argv) != 0) {
        std::fprintf(stderr, "no display (set QT_QPA_PLATFORM=offscreen)\n");
        return {};
    }
    const std::filesystem::path ordner = Programmordner(ordnermuster, "[com]\n");
    if (ordner.empty()) {
        return {};
    }
    std::filesystem::current_path(ordner);
    modulAnmelden();
    if (SteuerungStarten(argc, argv) != 0) {
        std::fprintf(stderr, "the program did not start\n");
        return {};
    }
    return ordner;
}

}  // namespace dmv7bench
