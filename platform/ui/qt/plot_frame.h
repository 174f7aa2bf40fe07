// What the graph and the strip chart share round their plot areas: margins, colours
// and the axis ticks.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

namespace ui::qt {

// Room round the plot area of a labelled graph. Fixed, so the plot-area size the
// program reads changes only with the control size and the axis attributes.
constexpr int kMarginLeft = 58, kMarginRight = 14, kMarginTop = 8, kLabelRow = 18, kNameRow = 16;
inline const QColor kPlotBackground(0, 0, 0);
inline const QColor kGridColor(70, 70, 70);

// Tick positions in label units: about `target` nice steps over [lo, hi].
std::vector<double> NiceTicks(double lo, double hi, int target, double* step);
// A tick's label: `fixedDecimals`, or as many as the step needs (-1).
QString FormatTick(double v, double step, int fixedDecimals);

}  // namespace ui::qt
