// Writes the constants of a resource file as a C++ header: panel constants (resource
// ids), control constants (tab position + 1), menu bar constants and menu entries.
// Usage: dmv7_uirgen <resource.uir> <header.h> [<part.uir>]
//
// Without a part the header holds the constants of the resource file itself and
// includes one header per part, "<header>_<part>.h". With a part it holds that
// part's constants alone, numbered over the whole resource, so a part's header only
// changes when its own panels or the panel names change. A header whose text is
// unchanged keeps its time stamp, so nothing that includes it is rebuilt.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>

#include "platform/ui/resource.h"

namespace {

std::string Stem(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

void WriteConstants(const ui::res::File& f, int source, std::ostringstream& h) {
    for (const auto& p : f.panels) {
        if (p.source != source)
            continue;
        h << "// Panel " << p.name << " (" << p.title << ")\n";
        h << "inline constexpr int " << p.name << " = " << p.resourceId << ";\n";
        int id = 2;
        for (const auto& c : p.controls)
            h << "inline constexpr int " << p.name << "_" << c.data.name << " = " << id++ << ";\n";
        h << "\n";
    }
    for (const auto& b : f.bars) {
        if (b.source != source)
            continue;
        h << "// Menu bar " << b.name << "\n";
        h << "inline constexpr int " << b.name << " = " << b.resourceId << ";\n";
        for (const auto& e : b.entries)
            if (!e.entry.name.empty())
                h << "inline constexpr int " << b.name << "_" << e.entry.name << " = " << e.entry.id
                  << ";\n";
        h << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: dmv7_uirgen <resource.uir> <header.h> [<part.uir>]\n");
        return 2;
    }
    std::string in = argv[1], out = argv[2];
    ui::res::File f;
    std::string error;
    if (!ui::res::ParseFile(in, in, &f, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string stem = in.substr(in.find_last_of('/') + 1);
    std::ostringstream h;
    // The ids go in as plain digits whatever locale the build runs in.
    h.imbue(std::locale::classic());
    if (argc == 4) {
        const std::string part = argv[3];
        int source = 0;
        for (std::size_t i = 0; i < f.parts.size(); ++i)
            if (f.parts[i] == part)
                source = static_cast<int>(i + 1);
        if (source == 0) {
            std::fprintf(stderr, "%s: does not include %s\n", in.c_str(), part.c_str());
            return 1;
        }
        h << "// Generated from " << part << " (part of " << stem
          << ") by dmv7_uirgen; edit the resource file instead.\n"
          << "#pragma once\n\n";
        WriteConstants(f, source, h);
    } else {
        std::string macro;
        for (char c : stem)
            macro += std::isalnum(static_cast<unsigned char>(c))
                         ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                         : '_';
        h << "// Generated from " << stem << " by dmv7_uirgen; edit the resource file instead.\n"
          << "#pragma once\n\n"
          << "// The resource file this header was made from.\n"
          << "#define " << macro << "_PATH \"" << in << "\"\n\n";
        for (const std::string& part : f.parts)
            h << "#include \"" << Stem(out) << "_" << Stem(part) << ".h\"\n";
        if (!f.parts.empty())
            h << "\n";
        WriteConstants(f, 0, h);
    }
    std::string text = h.str();
    {
        std::ifstream old(out, std::ios::binary);
        std::ostringstream ss;
        ss << old.rdbuf();
        if (old && ss.str() == text)
            return 0;  // unchanged: keep the time stamp
    }
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << text;
    o.close();
    if (!o) {
        std::fprintf(stderr, "%s: cannot write\n", out.c_str());
        return 1;
    }
    return 0;
}
