// The settings reader on arbitrary bytes, from memory and from a file: it must not
// crash, a refused text must leave the object as it was, and what it accepts must
// write and read back the same.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini/ini.h"
#include "platform/util/util.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "ini reader: %s\n", what);
        std::abort();
    }
}

std::string gScratchDir;
std::string gScratchFile;

void RemoveScratch() {
    unlink(gScratchFile.c_str());
    rmdir(gScratchDir.c_str());
}

// One scratch file per fuzzing process, removed at exit.
const std::string& ScratchFile() {
    if (gScratchFile.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/dmv7-ini-fuzz-XXXXXX";
        Check(mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        gScratchDir = pattern;
        gScratchFile = gScratchDir + "/dmv7Steuerung.ini";
        std::atexit(RemoveScratch);
    }
    return gScratchFile;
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

// The reader given text: refused text leaves the prefilled object as it was; accepted
// text must give an object that writes and reads back the same.
int ReadAndCheck(ini::IniText ini, const std::string& text) {
    const std::string before = ini::Ini_WriteToString(ini);
    const int result = ini::Ini_ReadFromString(ini, text);
    Check(result == 0 || result == ini::kFileUnreadable, "unexpected result");
    if (result != 0) {
        Check(ini::Ini_WriteToString(ini) == before, "refused text changed the object");
    } else {
        CheckStable(ini);
    }
    Probe(ini);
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
        std::FILE* f = std::fopen(ScratchFile().c_str(), "wb");
        Check(f != nullptr, "scratch file");
        Check(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(), "scratch write");
        std::fclose(f);
        Check(ini::Ini_ReadFromFile(fromFile, ScratchFile()) == textResult,
              "file and text read differ");
        Check(ini::Ini_WriteToString(fromFile) == ini::Ini_WriteToString(fromText),
              "file and text give different objects");
        ini::Ini_Dispose(fromFile);
    }
    ini::Ini_Dispose(fromText);
    return 0;
}
