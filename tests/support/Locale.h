// Process locales for the life of an object: the German one, as the Qt window sets it
// on a German desktop (decimal comma, "." as thousands separator), or any other named
// one. Test code only.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace dmv7test {

// A named process locale for the life of an object; the one before comes back after.
class ScopedLocale {
  public:
    explicit ScopedLocale(const char* name) {
        const char* now = std::setlocale(LC_ALL, nullptr);
        before_ = now != nullptr ? now : "C";
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False when the machine lacks the locale (scripts/deps makes the German one).
    bool active() const { return active_; }

  private:
    std::string before_;
    bool active_ = false;
};

class GermanLocale : public ScopedLocale {
  public:
    GermanLocale() : ScopedLocale("de_DE.UTF-8") {}
};

}  // namespace dmv7test

// Skips the test when the German locale is missing; use at the top of a test body.
#define DMV7_GERMAN_LOCALE(var)                       \
    ::dmv7test::GermanLocale var;                     \
    if (!var.active()) {                              \
        GTEST_SKIP() << "no German locale installed"; \
    }
