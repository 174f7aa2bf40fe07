// Any text given to the resource parser fails cleanly or parses into numbered
// panels and menu bars. The input is the resource and its parts, separated by NUL
// bytes: the n-th include line read gets the n-th part, e.g. the program's resource
// as a seed:
//   (cd ui && cat dmv7rsteuerung.uir
//    for p in $(sed -n 's/^include "\(.*\)"/\1/p' dmv7rsteuerung.uir)
//    do printf '\0'; cat $p; done) > program.uir
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> files(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            files.emplace_back();
        else
            files.back() += static_cast<char>(data[i]);
    }
    std::size_t next = 1;
    const ui::res::ReadPart read = [&](const std::string&, std::string* text, std::string* why) {
        if (next >= files.size()) {
            *why = "cannot open";
            return false;
        }
        *text = files[next++];
        return true;
    };
    ui::res::File f;
    std::string error;
    if (!ui::res::Parse(files[0], "fuzz.uir", &f, &error, read)) {
        // "<file>:<line>: ...", the file being the resource or one of its parts.
        const std::size_t colon = error.find(':');
        if (colon == std::string::npos || colon < 4 || error.compare(colon - 4, 4, ".uir") != 0)
            std::abort();
        return 0;
    }
    if (f.sources.size() != f.parts.size() + 1)
        std::abort();
    for (const auto& p : f.panels) {
        if (p.resourceId < 1 || p.resourceId > static_cast<int>(f.panels.size()))
            std::abort();
        if (p.source < 0 || p.source >= static_cast<int>(f.sources.size()))
            std::abort();
        for (const auto& c : p.controls)
            if (c.data.hasRange && c.data.minValue > c.data.maxValue)
                std::abort();
    }
    for (const auto& b : f.bars) {
        int id = 2;
        for (const auto& e : b.entries)
            if (e.entry.id != id++)
                std::abort();
    }
    return 0;
}
