// The German process locale for the life of an object, as the Qt window sets it on a
// German desktop (decimal comma, "." as thousands separator). Test code only.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace dmv7test {

class GermanLocale {
  public:
    GermanLocale() {
        const char* now = std::setlocale(LC_ALL, nullptr);
        before_ = now != nullptr ? now : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                active_ = true;
                break;
            }
        }
    }
    ~GermanLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // False when the machine has no German locale (scripts/deps makes one).
    bool active() const { return active_; }

  private:
    std::string before_;
    bool active_ = false;
};

}  // namespace dmv7test

// Skips the test when the German locale is missing; use at the top of a test body.
#define DMV7_GERMAN_LOCALE(var)                       \
    ::dmv7test::GermanLocale var;                     \
    if (!var.active()) {                              \
        GTEST_SKIP() << "no German locale installed"; \
    }
