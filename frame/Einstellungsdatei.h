// The settings file "dmv7Steuerung.ini" in the current directory: read once at
// start, written once at the end, one section per window.
#pragma once

inline constexpr const char* kEinstellungsdatei = "dmv7Steuerung.ini";

// 0; -802201 when the file does not exist, -801202 when it cannot be read. After a
// failure no section is read and every setting keeps its start value.
[[nodiscard]] int ReadIni();
// 0, or -800203 when the file cannot be written; the previous file then stays whole.
[[nodiscard]] int WriteIni();
