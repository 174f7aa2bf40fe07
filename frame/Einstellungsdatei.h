// The settings file "dmv7Steuerung.ini" in the current directory: read once at
// start, written once at the end, one section per window.
#pragma once

inline constexpr const char* kEinstellungsdatei = "dmv7Steuerung.ini";

// 0; -802201 when the file does not exist, -801202 when it cannot be read at all (a
// damaged line only costs that line). After a failure no section is read and every
// setting keeps its start value. The sections are read in the order konfig, com,
// direkt, kurven, kennlinie; a section reader's non-zero code is the result (the
// first, when several fail), the others still read.
[[nodiscard]] int ReadIni();
// 0, or -800203 when the file cannot be written (write-protected, not a file, the
// disk full); the previous file then stays whole. A file that the last ReadIni could
// not read is never replaced: it still holds the user's settings, this run only the
// defaults. The writers run in the readers' order; the first that fails ends the
// write with its code, and the previous file stays whole.
[[nodiscard]] int WriteIni();
