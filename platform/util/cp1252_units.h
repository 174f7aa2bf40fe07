// Inside platform/util: UTF-8 to Windows-1252 with the place each file byte came
// from, so a writer can tell how much of the caller's text reached the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// Appends the Windows-1252 form of text to *out, one byte per character (and per
// broken sequence, which becomes '?'); when unitStarts is given, the offset in text
// where each appended byte's character starts.
void Utf8ToCp1252Units(std::string_view text, std::string* out,
                       std::vector<std::size_t>* unitStarts);

}  // namespace util
