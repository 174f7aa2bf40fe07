// A file-size limit for the life of an object, as a full disk or a quota meets a
// save: the process may write files up to `bytes` long; a longer write stops there
// and fails (the signal that would end the process is ignored). Test code only.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace dmv7test {

class Dateigrenze {
  public:
    explicit Dateigrenze(rlim_t bytes) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &alt_), 0);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit neu = alt_;
        neu.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &neu), 0);
    }
    ~Dateigrenze() {
        ::setrlimit(RLIMIT_FSIZE, &alt_);
        std::signal(SIGXFSZ, signal_);
    }
    Dateigrenze(const Dateigrenze&) = delete;
    Dateigrenze& operator=(const Dateigrenze&) = delete;

  private:
    rlimit alt_{};
    void (*signal_)(int) = nullptr;
};

}  // namespace dmv7test
