/*
 * Draws a strip chart's traces into an offscreen image (`traces_`) the size of the plot area, then
 * copies that image onto the widget and adds the tick labels and the frame. `ModelChanged` only
 * schedules a repaint. `paintEvent` takes the model's changes once per paint. A full change, a
 * stale or wrongly sized image, or as many new points as the model holds leads to `Redraw`.
 * Otherwise `Scroll` moves the image left and draws only the new columns. `resizeEvent` recomputes
 * `plot_`, marks the image stale and passes the plot size to the model. Left-button press and
 * release become model input events through `Post`.
 */
#include "platform/ui/qt/graph_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ui/graph.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/plot_frame.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/stripchart.h"

namespace ui::qt {

StripChartView::StripChartView(int panel, int control, QWidget* parent)
    : QWidget(parent), panel_(panel), control_(control) {
    // `paintEvent` fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Null when no graph model exists for this panel and control; otherwise the graph's `strip()`
// result.
StripChartModel* StripChartView::Model() const {
    GraphModel* g = FindGraph(panel_, control_);
    return g ? g->strip() : nullptr;
}

void StripChartView::ModelChanged() {
    update();
}

void StripChartView::resizeEvent(QResizeEvent*) {
    // Each side is kept at two pixels or more, so `h = height - 1` in `DrawColumns` is never zero.
    plot_ = rect().adjusted(kMarginLeft - 18, kMarginTop, -kMarginRight, -kMarginTop);
    if (plot_.width() < 2)
        plot_.setWidth(2);
    if (plot_.height() < 2)
        plot_.setHeight(2);
    // Forces the next paint to `Redraw` instead of scrolling an image of the old size.
    valid_ = false;
    if (StripChartModel* s = Model())
        s->SetPlotAreaSize(plot_.width(), plot_.height());
}

double StripChartView::PointX(const StripChartModel& s, std::size_t point) const {
    // Whole pixels from the newest point, so scrolling and a full redraw agree.
    double dx = static_cast<double>(plot_.width()) / std::max(1, s.pointsPerScreen());
    auto px = [dx](std::uint64_t g) { return std::floor(static_cast<double>(g) * dx + 0.5); };
    std::uint64_t newest = s.totalPoints() - 1;
    // The model keeps the last `size()` of `totalPoints()` points, so buffer index `point` has
    // this global index.
    std::uint64_t global = s.totalPoints() - s.size() + point;
    return (plot_.width() - 1) - (px(newest) - px(global));
}

void StripChartView::DrawColumns(QPainter& p, const StripChartModel& s,
                                 std::size_t fromPoint) const {
    // yMax maps to row 0 and yMin to row h. With yMin 0, yMax 10 and height 101, the value 2.5
    // lands on row 75; values outside the range are clamped to the edges.
    double h = plot_.height() - 1;
    double span = s.yMax() - s.yMin();
    for (int t = 0; t < s.traceCount(); ++t) {
        if (!s.trace(t).visible)
            continue;
        p.setPen(QPen(ToQColor(s.trace(t).color), 0));
        std::vector<QPointF> pts;
        for (std::size_t i = fromPoint; i < s.size(); ++i) {
            double v = std::clamp(s.Value(i, t), s.yMin(), s.yMax());
            pts.emplace_back(PointX(s, i), std::round((s.yMax() - v) / span * h));
        }
        // A polyline needs two points, so a lone point is drawn on its own.
        if (pts.size() == 1)
            p.drawPoint(pts[0]);
        else if (!pts.empty())
            p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    }
}

void StripChartView::Redraw(const StripChartModel& s) {
    // Rebuilds the whole image: background, then dotted grid lines at each fifth of the height.
    traces_ = QImage(plot_.size(), QImage::Format_ARGB32_Premultiplied);
    traces_.fill(kPlotBackground);
    QPainter p(&traces_);
    p.setPen(QPen(kGridColor, 0, Qt::DotLine));
    for (int i = 1; i < 5; ++i)
        p.drawLine(0, i * plot_.height() / 5, plot_.width(), i * plot_.height() / 5);
    if (s.size() == 0)
        return;
    // Only the points that reach the screen.
    std::size_t need = static_cast<std::size_t>(std::max(1, s.pointsPerScreen())) + 2;
    // The two extra points let the line enter from beyond the left edge. With 40 per screen and
    // 500 held, drawing starts at index 458.
    std::size_t from = s.size() > need ? s.size() - need : 0;
    DrawColumns(p, s, from);
}

void StripChartView::Scroll(const StripChartModel& s, std::uint64_t newPoints) {
    double dx = static_cast<double>(plot_.width()) / std::max(1, s.pointsPerScreen());
    auto px = [dx](std::uint64_t g) {
        return static_cast<long long>(std::floor(static_cast<double>(g) * dx + 0.5));
    };
    std::uint64_t total = s.totalPoints();
    // Uses the same rounding as `PointX`, so scrolled and redrawn images match. With dx 2.5 and
    // total 100, one new point gives px(99) - px(98) = 248 - 245 = 3 pixels.
    long long shift = px(total - 1) - px(total - 1 - newPoints);
    int w = traces_.width();
    // Nothing of the old image would stay visible, so it is cheaper to redraw.
    if (shift >= w) {
        Redraw(s);
        return;
    }
    int sh = static_cast<int>(shift);
    if (sh > 0) {
        for (int y = 0; y < traces_.height(); ++y) {
            // Moves each row left by `sh` 32-bit pixels; the rightmost `sh` columns are then
            // cleared below.
            auto* row = reinterpret_cast<quint32*>(traces_.scanLine(y));
            std::memmove(row, row + sh, static_cast<std::size_t>(w - sh) * sizeof(quint32));
        }
    }
    QPainter p(&traces_);
    QRect fresh(w - sh, 0, sh, traces_.height());
    p.fillRect(fresh, kPlotBackground);
    // The clip reaches one column left of the fresh strip, so the segment from the last old point
    // can join the new ones.
    p.setClipRect(QRect(w - sh - 1, 0, sh + 1, traces_.height()));
    p.setPen(QPen(kGridColor, 0, Qt::DotLine));
    for (int i = 1; i < 5; ++i)
        p.drawLine(w - sh, i * plot_.height() / 5, w, i * plot_.height() / 5);
    // Starts one point early so the new line continues from the last point already drawn.
    std::size_t from = s.size() > newPoints + 1 ? s.size() - newPoints - 1 : 0;
    DrawColumns(p, s, from);
}

void StripChartView::paintEvent(QPaintEvent*) {
    QPainter out(this);
    out.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    StripChartModel* s = Model();
    if (!s)
        return;
    StripChanges ch = s->TakeChanges();
    // `newPoints >= size()` means no old point is left to scroll from.
    if (ch.full || !valid_ || traces_.size() != plot_.size() || ch.newPoints >= s->size()) {
        Redraw(*s);
        valid_ = true;
    } else if (ch.newPoints > 0) {
        Scroll(*s, ch.newPoints);
    }
    drawnTotal_ = s->totalPoints();
    out.drawImage(plot_.topLeft(), traces_);
    out.setPen(Qt::black);
    QFontMetrics fm(font());
    double step = 1;
    auto ticks = NiceTicks(s->yMin(), s->yMax(), 5, &step);
    for (double t : ticks) {
        // Uses the same value-to-row mapping as `DrawColumns`, offset by the plot's top.
        double y = plot_.top() + (s->yMax() - t) / (s->yMax() - s->yMin()) * (plot_.height() - 1);
        out.drawLine(QPointF(plot_.left() - 4, y), QPointF(plot_.left() - 1, y));
        out.drawText(QRect(0, static_cast<int>(y) - fm.height() / 2, plot_.left() - 6, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, FormatTick(t, step, -1));
    }
    out.setPen(Qt::darkGray);
    out.drawRect(plot_.adjusted(-1, -1, 0, 0));
}

void StripChartView::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton)
        return;
    Post({.kind = InputEvent::Kind::kPress, .panel = panel_, .control = control_});
}

void StripChartView::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton)
        return;
    const bool inside = rect().contains(ev->position().toPoint());
    // Control 0 marks a release outside the widget.
    Post({.kind = InputEvent::Kind::kRelease, .panel = panel_, .control = inside ? control_ : 0});
}

}  // namespace ui::qt
