// The "direkt" section of the settings file as plain values, apart from the window:
// the four trace check boxes and the four output limits, each with whether the file
// had it. A key that is missing or unreadable is absent, and an absent key changes
// nothing in the window.
#pragma once

#include <array>
#include <optional>

#include "platform/ini/ini.h"

inline constexpr int kDirektKanaele = 4;

struct DirektEinstellungen {
    std::array<std::optional<int>, kDirektKanaele> kurve;      // "kurve1".."kurve4": 0 or 1
    std::array<std::optional<double>, kDirektKanaele> grenze;  // "grenze1".."grenze4", finite
};

inline constexpr const char* kDirektSektion = "direkt";

// A kurve value other than 0 counts as 1.
DirektEinstellungen DirektEinstellungenLesen(ini::IniText ini);
// Writes the keys that are present.
void DirektEinstellungenSchreiben(ini::IniText ini, const DirektEinstellungen& e);
