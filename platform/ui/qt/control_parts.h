// What the control view's files share: a number field's range and format, the slide's
// steps and the knob's field. Not part of the public interface.
#pragma once

#include <algorithm>
#include <limits>

#include "platform/ui/model.h"

class QWidget;

namespace ui::qt {

class NumberEntry;

namespace views {

inline constexpr int kSlideSteps = 10000;
inline constexpr int kKnobEntryHeight = 22;

inline double RangeMin(const Control& c) {
    if (c.hasRange)
        return std::min(c.minValue, c.maxValue);
    return c.value.type == ValueType::kInt ? std::numeric_limits<int>::min() : -1e300;
}
inline double RangeMax(const Control& c) {
    if (c.hasRange)
        return c.maxValue;
    return c.value.type == ValueType::kInt ? std::numeric_limits<int>::max() : 1e300;
}
inline int Decimals(const Control& c) {
    return c.value.type == ValueType::kDouble ? std::clamp(c.precision, 0, 15) : 0;
}

// A number field for a numeric, knob or slide; an indicator's takes no input.
NumberEntry* NewEntry(QWidget* parent, bool indicator);

}  // namespace views
}  // namespace ui::qt
