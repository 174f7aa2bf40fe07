// The ini-file object, its text layout and its file edge.
#include "platform/ini/ini.h"

#include <cmath>
#include <map>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/util/numbers.h"
#include "platform/util/util.h"

namespace ini {

namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare without regard to ASCII case; this is also the written order.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
            const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
            if (x != y) {
                return x < y;
            }
        }
        return a.size() < b.size();
    }
};

struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  // in order of first put
    std::map<std::string, std::size_t, CaseLess> index;        // name -> entries position
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

bool HasControl(std::string_view s) {
    for (char c : s) {
        if (IsControl(c)) {
            return true;
        }
    }
    return false;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool ValidName(std::string_view name) {
    return !name.empty() && !HasControl(name) && !IsBlank(name.front()) && !IsBlank(name.back());
}

bool ValidSectionName(std::string_view name) {
    return ValidName(name) && name.find_first_of("[]") == std::string_view::npos;
}

bool ValidKey(std::string_view key) {
    return ValidName(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';' && key.front() != '#';
}

bool IsQuoted(std::string_view v) {
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

// Only what would not read back the same is quoted.
std::string Quote(const std::string& value) {
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value))) {
        return '"' + value + '"';
    }
    return value;
}

std::string_view Unquote(std::string_view v) {
    if (IsQuoted(v)) {
        v.remove_prefix(1);
        v.remove_suffix(1);
    }
    return v;
}

}  // namespace

struct IniData {
    bool sorted = false;
    std::vector<Section> sections;                       // in order of first use
    std::map<std::string, std::size_t, CaseLess> index;  // name -> sections position

    Section& SectionNamed(const std::string& name) {
        auto it = index.find(name);
        if (it != index.end()) {
            return sections[it->second];
        }
        index.emplace(name, sections.size());
        sections.push_back(Section{name, {}, {}});
        return sections.back();
    }

    void Set(const std::string& sectionName, const std::string& key, std::string value) {
        Section& section = SectionNamed(sectionName);
        auto it = section.index.find(key);
        if (it != section.index.end()) {
            section.entries[it->second].second = std::move(value);
            return;
        }
        section.index.emplace(key, section.entries.size());
        section.entries.emplace_back(key, std::move(value));
    }

    const std::string* Find(const std::string& sectionName, const std::string& key) const {
        auto s = index.find(sectionName);
        if (s == index.end()) {
            return nullptr;
        }
        const Section& section = sections[s->second];
        auto e = section.index.find(key);
        return e == section.index.end() ? nullptr : &section.entries[e->second].second;
    }

    // Adds everything of other; its values win.
    void Merge(const IniData& other) {
        for (const Section& section : other.sections) {
            SectionNamed(section.name);
            for (const auto& [key, value] : section.entries) {
                Set(section.name, key, value);
            }
        }
    }
};

namespace {

// The next line of text without its line end: CR LF, LF and a CR alone each end one.
std::string_view NextLine(std::string_view* text) {
    const std::size_t end = text->find_first_of("\r\n");
    const std::string_view line = text->substr(0, end);
    if (end == std::string_view::npos) {
        text->remove_prefix(text->size());
    } else {
        const bool crLf =
            (*text)[end] == '\r' && end + 1 < text->size() && (*text)[end + 1] == '\n';
        text->remove_prefix(end + (crLf ? 2 : 1));
    }
    return line;
}

// Reads every well-formed line and skips the others one by one, so that one damaged
// line (an editor's stray byte, a line cut off) costs that line and no more. A broken
// section line also drops the keys below it up to the next good section line: they
// belong to a section we cannot name.
void Parse(std::string_view text, IniData* out) {
    std::string current;
    bool inSection = false;
    while (!text.empty()) {
        const std::string_view raw = NextLine(&text);
        const bool clean = raw.size() <= kMaxLineBytes && !HasControl(raw);
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            const std::string_view name =
                line.size() >= 2 ? Trim(line.substr(1, line.size() - 2)) : std::string_view();
            inSection = clean && line.back() == ']' && ValidSectionName(name);
            if (inSection) {
                current.assign(name);
                out->SectionNamed(current);
            }
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!clean || !inSection || eq == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        if (ValidKey(key)) {
            out->Set(current, std::string(key), std::string(Unquote(Trim(line.substr(eq + 1)))));
        }
    }
}

int ReadText(IniText ini, std::string_view text) {
    IniData parsed;
    Parse(text, &parsed);
    ini->Merge(parsed);
    return 0;
}

int Put(IniText ini, const std::string& section, const std::string& key, std::string value) {
    if (ini == nullptr || !ValidSectionName(section) || !ValidKey(key) || HasControl(value)) {
        return kBadArgument;
    }
    ini->Set(section, key, std::move(value));
    return 0;
}

}  // namespace

IniText Ini_New(int sorted) {
    IniText ini = new (std::nothrow) IniData;
    if (ini != nullptr) {
        ini->sorted = sorted != 0;
    }
    return ini;
}

void Ini_Dispose(IniText ini) {
    delete ini;
}

int Ini_ReadFromFile(IniText ini, const std::string& path) {
    if (ini == nullptr) {
        return kBadArgument;
    }
    std::string bytes;
    switch (util::ReadWholeFile(path, &bytes, kMaxFileBytes)) {
        case util::ReadResult::kOk:
            break;
        case util::ReadResult::kMissing:
            return kFileMissing;
        case util::ReadResult::kUnreadable:
        case util::ReadResult::kTooLarge:
            return kFileUnreadable;
    }
    // An editor may have saved the file as UTF-8 with a byte-order mark; take it as
    // such rather than as Windows-1252, keeping to what the code page can hold.
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (std::string_view(bytes).substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        return ReadText(ini,
                        util::Cp1252ToUtf8(util::Utf8ToCp1252(bytes.substr(kUtf8Mark.size()))));
    }
    return ReadText(ini, util::Cp1252ToUtf8(bytes));
}

int Ini_WriteToFile(IniText ini, const std::string& path) {
    if (ini == nullptr) {
        return kBadArgument;
    }
    return util::WriteFileAtomically(path, util::Utf8ToCp1252(Ini_WriteToString(ini))).ok()
               ? 0
               : kWriteFailed;
}

int Ini_ReadFromString(IniText ini, const std::string& text) {
    if (ini == nullptr) {
        return kBadArgument;
    }
    if (text.size() > kMaxFileBytes) {
        return kFileUnreadable;
    }
    return ReadText(ini, text);
}

std::string Ini_WriteToString(IniText ini) {
    std::string out;
    if (ini == nullptr) {
        return out;
    }
    auto writeSection = [&out, ini](const Section& section) {
        if (!out.empty()) {
            out += '\n';
        }
        out += '[' + section.name + "]\n";
        auto writeEntry = [&out](const std::string& key, const std::string& value) {
            out += key;
            out += value.empty() ? " =" : " = " + Quote(value);
            out += '\n';
        };
        if (ini->sorted) {
            for (const auto& [key, position] : section.index) {
                writeEntry(section.entries[position].first, section.entries[position].second);
            }
        } else {
            for (const auto& [key, value] : section.entries) {
                writeEntry(key, value);
            }
        }
    };
    if (ini->sorted) {
        for (const auto& [name, position] : ini->index) {
            writeSection(ini->sections[position]);
        }
    } else {
        for (const Section& section : ini->sections) {
            writeSection(section);
        }
    }
    return out;
}

int Ini_PutInt(IniText ini, const std::string& section, const std::string& key, int value) {
    return Put(ini, section, key, std::to_string(value));
}

int Ini_PutDouble(IniText ini, const std::string& section, const std::string& key, double value) {
    // "%.16g" rounds the largest doubles past the double range, so that they would not
    // read back; those alone are written with the 17 digits that do.
    std::string text = util::FormatGeneral(value, 16);
    double back = 0.0;
    if (std::isfinite(value) && !util::ParseNumber(text, &back)) {
        text = util::FormatGeneral(value, 17);
    }
    return Put(ini, section, key, text);
}

int Ini_PutRawString(IniText ini, const std::string& section, const std::string& key,
                     const std::string& value) {
    return Put(ini, section, key, value);
}

// A key's value as a number: the whole text, blanks around it aside, must be one.
int Ini_GetInt(IniText ini, const std::string& section, const std::string& key, int* value) {
    const std::string* stored = ini == nullptr ? nullptr : ini->Find(section, key);
    return stored != nullptr && util::ParseInteger(Trim(*stored), value) ? 1 : 0;
}

int Ini_GetDouble(IniText ini, const std::string& section, const std::string& key, double* value) {
    const std::string* stored = ini == nullptr ? nullptr : ini->Find(section, key);
    return stored != nullptr && util::ParseNumber(Trim(*stored), value) ? 1 : 0;
}

int Ini_GetRawStringIntoBuffer(IniText ini, const std::string& section, const std::string& key,
                               char* buffer, std::size_t size) {
    const std::string* stored = ini == nullptr ? nullptr : ini->Find(section, key);
    if (stored == nullptr || buffer == nullptr || size == 0) {
        return 0;
    }
    std::size_t n = std::min(stored->size(), size - 1);
    // Do not leave half a character at the cut.
    if (n < stored->size()) {
        while (n > 0 && (static_cast<unsigned char>((*stored)[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    stored->copy(buffer, n);
    buffer[n] = '\0';
    return 1;
}

int Ini_GetRawString(IniText ini, const std::string& section, const std::string& key,
                     std::string* value) {
    const std::string* stored = ini == nullptr ? nullptr : ini->Find(section, key);
    if (stored == nullptr || value == nullptr) {
        return 0;
    }
    *value = *stored;
    return 1;
}

}  // namespace ini
