// Whole files as bytes, for tests that check what the program wrote or hand it a
// prepared file. Test code only.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace dmv7test {

// The file's bytes; empty when it cannot be read.
inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes bytes as the whole file, replacing what it held.
inline void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace dmv7test
