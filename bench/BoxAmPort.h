// For the benchmarks: a stand-in box linked as ports/com1 in a fresh temporary
// folder (the current directory meanwhile), and COM1 opened on it as the connection
// window opens it. The old directory comes back and the folder goes at the end.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "device/QELPWL4.h"
#include "sim/sim.h"

namespace dmv7bench {

class BoxAmPort {
  public:
    static constexpr int kPort = 1;

    BoxAmPort() : alt_(std::filesystem::current_path()) {
        std::string muster =
            (std::filesystem::temp_directory_path() / "dmv7-bench-XXXXXX").string();
        if (mkdtemp(muster.data()) == nullptr) {
            std::perror("mkdtemp");
            return;
        }
        ordner_ = muster;
        std::filesystem::current_path(ordner_);
        line_ = std::make_unique<sim::Line>((ordner_ / "ports" / "com1").string());
        offen_ = QELPWL4_Open(kPort, 9600) == 0 && QELPWL4_Timeout(kPort, 0.5) == 0;
        if (!offen_) {
            std::fprintf(stderr, "cannot open the port\n");
        }
    }
    ~BoxAmPort() {
        if (offen_) {
            (void)QELPWL4_Close(kPort);
        }
        line_.reset();
        std::filesystem::current_path(alt_);
        std::error_code ec;
        if (!ordner_.empty()) {
            std::filesystem::remove_all(ordner_, ec);
        }
    }
    BoxAmPort(const BoxAmPort&) = delete;
    BoxAmPort& operator=(const BoxAmPort&) = delete;

    // The line is there and the port open on it.
    bool Bereit() const { return offen_; }
    sim::Line& Line() { return *line_; }

  private:
    std::filesystem::path alt_;
    std::filesystem::path ordner_;
    std::unique_ptr<sim::Line> line_;
    bool offen_ = false;
};

}  // namespace dmv7bench
