// Writes the constants of a resource file as a C++ header: panel constants (resource
// ids), control constants (tab position + 1), menu bar constants and menu entries.
// Usage: dmv7_uirgen <resource.uir> <header.h>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ui/resource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dmv7_uirgen <resource.uir> <header.h>\n");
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
    std::string macro;
    for (char c : stem)
        macro += std::isalnum(static_cast<unsigned char>(c))
                     ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                     : '_';
    std::ostringstream h;
    h << "// Generated from " << stem << " by dmv7_uirgen; edit the resource file instead.\n"
      << "#pragma once\n\n"
      << "// The resource file this header was made from.\n"
      << "#define " << macro << "_PATH \"" << in << "\"\n\n";
    for (const auto& p : f.panels) {
        h << "// Panel " << p.name << " (" << p.title << ")\n";
        h << "inline constexpr int " << p.name << " = " << p.resourceId << ";\n";
        int id = 2;
        for (const auto& c : p.controls)
            h << "inline constexpr int " << p.name << "_" << c.data.name << " = " << id++ << ";\n";
        h << "\n";
    }
    for (const auto& b : f.bars) {
        h << "// Menu bar " << b.name << "\n";
        h << "inline constexpr int " << b.name << " = " << b.resourceId << ";\n";
        for (const auto& e : b.entries)
            if (!e.entry.name.empty())
                h << "inline constexpr int " << b.name << "_" << e.entry.name << " = " << e.entry.id
                  << ";\n";
        h << "\n";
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
