// The import side of the text helpers on arbitrary bytes: the line reader (from memory
// and from a file read in small chunks) must give the lines a plain reference split
// gives, and the number readers must take only their forms and read them as the C
// library does in the C locale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/util/numbers.h"
#include "platform/util/textfile.h"
#include "platform/util/util.h"
#include "tests/support/ScratchFile.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "text helpers: %s\n", what);
        std::abort();
    }
}

// The lines as the rule says: CR LF, LF, CR end a line, a last line without an end
// counts, each cut to its first maxChars bytes.
std::vector<std::string> ReferenceLines(const std::string& bytes, std::size_t maxChars) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(util::Cp1252ToUtf8(current.substr(0, maxChars)));
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            current += c;
            open = true;
        }
    }
    if (open) {
        lines.push_back(util::Cp1252ToUtf8(current.substr(0, maxChars)));
    }
    return lines;
}

std::vector<std::string> ReaderLines(util::LineReader& reader) {
    std::vector<std::string> lines;
    std::string line;
    util::LineReader::Status s;
    while ((s = reader.Next(&line)) == util::LineReader::Status::kLine) {
        lines.push_back(line);
    }
    Check(s == util::LineReader::Status::kEnd, "reading ended in an error");
    return lines;
}

bool Digits(const std::string& t, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (t[i] < '0' || t[i] > '9') {
            return false;
        }
    }
    return true;
}

// A number reader's verdict against the C library in the C locale (the fuzzer never
// changes the locale) and against the form it promises.
void CheckNumbers(const std::string& field) {
    double d = 0.0;
    if (util::ParseDecimal(field, &d)) {
        Check(field.find_first_not_of("+-.0123456789") == std::string::npos,
              "decimal: a stray character");
        Check(field.find('.') == field.rfind('.'), "decimal: two points");
        Check(field.find_last_of("+-") == std::string::npos || field.find_last_of("+-") == 0,
              "decimal: a sign inside");
        Check(std::isfinite(d) && d == std::strtod(field.c_str(), nullptr),
              "decimal: another value");
    }
    double n = 0.0;
    if (util::ParseNumber(field, &n)) {
        Check(std::isfinite(n) && n == std::strtod(field.c_str(), nullptr),
              "number: another value");
        double back = 0.0;
        Check(util::ParseNumber(util::FormatGeneral(n, 17), &back) && back == n,
              "number: does not read back");
    } else {
        Check(!util::ParseDecimal(field, &d), "a decimal that is no number");
    }
    int i = 0;
    if (util::ParseInteger(field, &i)) {
        const std::size_t start = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
        Check(start < field.size() && Digits(field, start, field.size()), "integer: not digits");
        Check(i == std::strtol(field.c_str(), nullptr, 10), "integer: another value");
        Check(util::ParseDecimal(field, &d) && d == i, "an integer that is no decimal");
    }
}

}  // namespace

// First byte: the line limit (1..64); second: the chunk size of the file read (1..16).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t maxChars = 1 + data[0] % 64;
    const std::size_t chunk = 1 + data[1] % 16;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::vector<std::string> expected = ReferenceLines(bytes, maxChars);
    util::LineReader memory(maxChars);
    memory.OpenBytes(bytes);
    Check(ReaderLines(memory) == expected, "lines from memory differ");

    util::LineReader file(maxChars, chunk);
    Check(file.Open(dmv7test::WriteScratchFile("import.txt", bytes)) == util::ReadResult::kOk,
          "scratch open");
    Check(ReaderLines(file) == expected, "lines from the file differ");

    for (const std::string& line : expected) {
        for (std::string_view field : util::SplitFields(line)) {
            Check(!field.empty() && field.find_first_of(" \t") == std::string_view::npos,
                  "a field with a blank");
            CheckNumbers(std::string(field));
        }
        CheckNumbers(line);
    }
    return 0;
}
