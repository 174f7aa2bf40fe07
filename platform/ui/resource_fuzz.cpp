// Any text given to the resource parser fails cleanly or parses into numbered
// panels and menu bars.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ui::res::File f;
    std::string error;
    if (!ui::res::Parse(text, "fuzz.uir", &f, &error)) {
        if (error.rfind("fuzz.uir:", 0) != 0)
            std::abort();
        return 0;
    }
    for (const auto& p : f.panels) {
        if (p.resourceId < 1 || p.resourceId > static_cast<int>(f.panels.size()))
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
