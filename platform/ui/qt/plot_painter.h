// The plot records of a graph drawn onto a painter (and its plot cache).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstddef>

namespace ui {
struct GraphModel;
}

namespace ui::qt {

// Draws the live slots [from, to) of `g` into `plot` (clipped by the caller). With an
// `image` (the plot cache, the painter's device) lines and markers go straight into its
// pixels; `columns` draws runs of one colour a pixel column at a time, the same pixels.
void PaintPlots(QPainter& p, const GraphModel& g, QRect plot, bool yInverted, QImage* image,
                bool columns, std::size_t from, std::size_t to);

}  // namespace ui::qt
