// Checks the graph's plot and attribute calls share.
#pragma once

#include <cmath>

#include "platform/ui/graph.h"

namespace ui::graph_checks {

inline bool ValidColor(int c) {
    return (c >= 0 && c <= 0xFFFFFF) || c == kTransparent;
}
inline bool Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace ui::graph_checks
