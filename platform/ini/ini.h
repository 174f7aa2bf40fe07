// The settings file: an ini file of sections and "key = value" lines.
//
// The object keeps sections and keys sorted by name when created sorted. Getters
// report whether the key was found (1), not found (0); the target is changed only
// when found. Doubles are written with "%.16g". The file is replaced whole, so a
// failed write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>

namespace ini {

struct IniData;
using IniText = IniData*;

inline constexpr int kFileMissing = -1;     // the file does not exist
inline constexpr int kFileUnreadable = -2;  // it exists but cannot be read or parsed
inline constexpr int kWriteFailed = -3;

IniText Ini_New(int sorted);
void Ini_Dispose(IniText ini);
// 0 read, kFileMissing or kFileUnreadable; a failed read leaves the object as it was.
[[nodiscard]] int Ini_ReadFromFile(IniText ini, const std::string& path);
// 0 written, kWriteFailed (the old file is kept).
[[nodiscard]] int Ini_WriteToFile(IniText ini, const std::string& path);
// Reads from text in memory; 0 or kFileUnreadable.
[[nodiscard]] int Ini_ReadFromString(IniText ini, const std::string& text);
std::string Ini_WriteToString(IniText ini);

int Ini_PutInt(IniText ini, const std::string& section, const std::string& key, int value);
int Ini_PutDouble(IniText ini, const std::string& section, const std::string& key, double value);
int Ini_PutRawString(IniText ini, const std::string& section, const std::string& key,
                     const std::string& value);
// 1 found (and value stored), 0 not found or not of that type.
int Ini_GetInt(IniText ini, const std::string& section, const std::string& key, int* value);
int Ini_GetDouble(IniText ini, const std::string& section, const std::string& key, double* value);
// Copies at most size-1 bytes and a NUL.
int Ini_GetRawStringIntoBuffer(IniText ini, const std::string& section, const std::string& key,
                               char* buffer, std::size_t size);

}  // namespace ini
