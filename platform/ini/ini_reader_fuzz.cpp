// The settings reader on arbitrary bytes, from memory and from a file: it must not
// crash, it must read every text of a settings file's size (skipping what is
// damaged), what it reads must write and read back the same, and neither the kind of
// line end nor one more damaged line may change what it reads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini/ini.h"
#include "platform/util/util.h"
#include "tests/support/ScratchFile.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "ini reader: %s\n", what);
        std::abort();
    }
}

ini::IniText Prefilled() {
    ini::IniText ini = ini::Ini_New(1);
    Check(ini != nullptr, "no object");
    ini::Ini_PutInt(ini, "com", "port", 3);
    ini::Ini_PutDouble(ini, "konfig", "voutmax", 4.095);
    Check(ini::Ini_PutRawString(ini, "konfig", "outeinheit0", "m/s ²") == 0, "put refused");
    return ini;
}

void Probe(ini::IniText ini) {
    int i = 0;
    double d = 0.0;
    char unit[9];
    (void)ini::Ini_GetInt(ini, "com", "port", &i);
    (void)ini::Ini_GetDouble(ini, "konfig", "voutmax", &d);
    (void)ini::Ini_GetRawStringIntoBuffer(ini, "konfig", "outeinheit0", unit, sizeof unit);
}

// After an accepted read the object must survive its own text unchanged.
void CheckStable(ini::IniText ini) {
    const std::string text = ini::Ini_WriteToString(ini);
    ini::IniText again = ini::Ini_New(1);
    Check(ini::Ini_ReadFromString(again, text) == 0, "written text refused");
    Check(ini::Ini_WriteToString(again) == text, "written text reads back different");
    ini::Ini_Dispose(again);
}

std::string WithLfOnly(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Read(const std::string& text) {
    ini::IniText ini = ini::Ini_New(1);
    Check(ini != nullptr, "no object");
    Check(ini::Ini_ReadFromString(ini, text) == 0, "text refused");
    const std::string written = ini::Ini_WriteToString(ini);
    ini::Ini_Dispose(ini);
    return written;
}

// The reader given text: it takes it (merging into the prefilled object), the object
// is stable, and the same text with other line ends or with a damaged line put in at
// the first line break reads the same.
int ReadAndCheck(ini::IniText ini, const std::string& text) {
    const int result = ini::Ini_ReadFromString(ini, text);
    Check(result == 0, "text refused");
    CheckStable(ini);
    Probe(ini);
    const std::string alone = Read(text);
    Check(Read(WithLfOnly(text)) == alone, "line ends change what is read");
    const std::size_t lineEnd = text.find_first_of("\r\n");
    std::string damaged = text;
    damaged.insert(lineEnd == std::string::npos ? 0 : lineEnd + 1, std::string("k = \x01\0\n", 7));
    Check(Read(damaged) == alone, "a damaged line changed what is read");
    return result;
}

}  // namespace

// The first byte picks the road, so each run stays cheap: the bytes as Windows-1252
// from a file (checked against the same text read from memory), or as program text
// (where invalid UTF-8 must not trouble the reader).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool asFile = (data[0] & 1) != 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    ini::IniText fromText = Prefilled();
    std::string text = bytes;
    if (asFile) {
        text = bytes.rfind("\xEF\xBB\xBF", 0) == 0
                   ? util::Cp1252ToUtf8(util::Utf8ToCp1252(bytes.substr(3)))
                   : util::Cp1252ToUtf8(bytes);
    }
    const int textResult = ReadAndCheck(fromText, text);
    if (asFile) {
        ini::IniText fromFile = Prefilled();
        Check(ini::Ini_ReadFromFile(
                  fromFile, dmv7test::WriteScratchFile("dmv7Steuerung.ini", bytes)) == textResult,
              "file and text read differ");
        Check(ini::Ini_WriteToString(fromFile) == ini::Ini_WriteToString(fromText),
              "file and text give different objects");
        ini::Ini_Dispose(fromFile);
    }
    ini::Ini_Dispose(fromText);
    return 0;
}
