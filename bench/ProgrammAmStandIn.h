// For the transfer benchmarks: the program started (headless) in a fresh program folder
// with COM1 open on a paced stand-in box. At the end the program ends, the box goes,
// the old directory comes back and the folder is removed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "bench/Programmordner.h"
#include "frame/ComPanel.h"
#include "frame/Steuerung.h"
#include "sim/sim.h"

namespace dmv7bench {

class ProgrammAmStandIn {
  public:
    // `ordnermuster` ends in XXXXXX; `box` prepares the stand-in before the start.
    ProgrammAmStandIn(const char* ordnermuster, long baud, void (*modulAnmelden)(), char* programm,
                      const std::function<void(sim::BoxState&)>& box)
        : alt_(std::filesystem::current_path()) {
        ordner_ = Programmordner(ordnermuster, "[com]\nport = 1\nlport = 1\n");
        if (ordner_.empty()) {
            std::fprintf(stderr, "no temporary folder\n");
            return;
        }
        std::filesystem::current_path(ordner_);
        line_ = std::make_unique<sim::Line>((ordner_ / "ports" / "com1").string());
        line_->SetBaud(baud);
        line_->WithBox('1', box);
        modulAnmelden();
        char* args[] = {programm, nullptr};
        gestartet_ = SteuerungStarten(1, args) == 0;
        if (!gestartet_ || OffenerComPort() < 0) {
            std::fprintf(stderr, "the program did not start on COM1\n");
        }
    }
    ~ProgrammAmStandIn() {
        if (gestartet_) {
            SteuerungBeenden();
        }
        line_.reset();
        std::filesystem::current_path(alt_);
        std::error_code ec;
        if (!ordner_.empty()) {
            std::filesystem::remove_all(ordner_, ec);
        }
    }
    ProgrammAmStandIn(const ProgrammAmStandIn&) = delete;
    ProgrammAmStandIn& operator=(const ProgrammAmStandIn&) = delete;

    // Started, with COM1 open on the box.
    bool Bereit() const { return gestartet_ && OffenerComPort() >= 0; }
    sim::Line& Box() { return *line_; }

  private:
    std::filesystem::path alt_, ordner_;
    std::unique_ptr<sim::Line> line_;
    bool gestartet_ = false;
};

// The line speed of "--baud N" (9600 without it); 0 or less when N is no speed.
inline long BaudAusArgumenten(int argc, char** argv) {
    long baud = 9600;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--baud") == 0) {
            baud = std::strtol(argv[i + 1], nullptr, 10);
        }
    }
    return baud;
}

}  // namespace dmv7bench
