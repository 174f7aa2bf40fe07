/*
 * Paints a graph control from the GraphModel found by its panel and control ids, and turns its
 * mouse and key input into posted InputEvents. Layout sets the plot rectangle from the model's
 * attributes and reports its size back to the model. DrawBackground renders frame, grid, ticks and
 * labels into an image of the widget's size. paintEvent copies that image into a cache that also
 * holds the plots of the lowest slots, then paints the other slots and the cursor on top. Both
 * images are dropped on a resize, a new plot rectangle or a full change, and ticks come from
 * NiceTicks and FormatTick.
 */
#include "platform/ui/qt/graph_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/graph.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/keys.h"
#include "platform/ui/qt/plot_frame.h"
#include "platform/ui/qt/plot_painter.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/stripchart.h"

namespace ui::qt {

// Only the low 24 bits count, as 0xRRGGBB: 0xC0C0C0 gives (192, 192, 192).
QColor ToQColor(int rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
// Any bit above the low 24, the sign bit of a negative value included, makes the colour
// transparent.
bool IsTransparent(int rgb) {
    return (rgb & ~0xFFFFFF) != 0;
}

namespace {
// The value is preset to the fallback, and the fallback is returned whenever GetAttribute reports
// non-zero.
long long Attr(const GraphModel& g, int attr, long long fallback) {
    long long v = fallback;
    return g.GetAttribute(attr, &v) == 0 ? v : fallback;
}
}  // namespace

// Ticks sit at whole multiples of a step of 1, 2 or 5 times a power of ten, about target of them
// from lo to hi. For lo 0, hi 100, target 5: raw 20, magnitude 10, norm 2 gives step 20 and ticks
// 0, 20, ..., 100. An empty or reversed range or a non-finite bound gives no ticks and leaves
// *step as the caller set it; at most 100 ticks are made.
std::vector<double> NiceTicks(double lo, double hi, int target, double* step) {
    std::vector<double> ticks;
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    double raw = (hi - lo) / std::max(target, 1);
    double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double norm = raw / mag;
    // Norm lies in [1, 10): below 1.5 becomes 1, below 3 becomes 2, below 7 becomes 5, otherwise
    // 10.
    double s = norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10;
    *step = s * mag;
    // The 1e-9 slack keeps a lo that is a hair above a multiple, as 0.30000000000000004 with step
    // 0.1, at that multiple instead of the next one.
    double first = std::ceil(lo / *step - 1e-9) * *step;
    // A sum that drifts to within a billionth of a step from zero is stored as exact 0, so its
    // label cannot read -0.00.
    for (double t = first; t <= hi + *step * 1e-9 && ticks.size() < 100; t += *step)
        ticks.push_back(std::abs(t) < *step * 1e-9 ? 0.0 : t);
    return ticks;
}

// Decimals follow the step unless fixedDecimals is 0 or more: step 20 gives 0, step 0.2 gives 1,
// step 0.05 gives 2; the count is kept within 0 to 6.
QString FormatTick(double v, double step, int fixedDecimals) {
    int decimals = fixedDecimals >= 0
                       ? fixedDecimals
                       : std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
    return QString::number(v, 'f', decimals);
}

// ---- Graph --------------------------------------------------------------------------

GraphView::GraphView(int panel, int control, QWidget* parent)
    : QWidget(parent), panel_(panel), control_(control) {
    // paintEvent covers every pixel (an image of the widget's size, or a window fill without a
    // model), so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

GraphModel* GraphView::Model() const {
    return FindGraph(panel_, control_);
}

void GraphView::ModelChanged() {
    GraphModel* g = Model();
    if (!g)
        return;
    // Without the attribute the graph takes the focus; with it 0 it cannot get the focus at all.
    setFocusPolicy(Attr(*g, kAttrGraphTakesFocus, 1) ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void GraphView::resizeEvent(QResizeEvent*) {
    // Both images have the widget's size, so any resize makes them stale.
    backgroundValid_ = cacheValid_ = false;
    if (GraphModel* g = Model())
        Layout(*g);
}

void GraphView::Layout(const GraphModel& g) {
    QRect r;
    // A graph filling its control keeps only a one-pixel ring, used for the focus mark, and gets
    // no axis margins.
    if (Attr(g, kAttrGraphFillsControl, 0)) {
        r = rect().adjusted(1, 1, -1, -1);
    } else {
        int left = Attr(g, kAttrGraphYAxisVisible, 1) ? kMarginLeft : 8;
        long long xStyle = Attr(g, kAttrGraphXAxisStyle, 0);
        // X axis style 0 has a row of labels, 1 only ticks, anything else a thin margin; the axis
        // name adds a row only with labels.
        int bottom = xStyle == 0 ? kLabelRow : xStyle == 1 ? 6 : 4;
        if (xStyle == 0 && !g.axis(Axis::X).name.empty())
            bottom += kNameRow;
        r = rect().adjusted(left, kMarginTop, -kMarginRight, -bottom);
    }
    // A control smaller than its margins still gets a 1 x 1 plot area, so the plot rectangle is
    // never empty or negative.
    if (r.width() < 1)
        r.setWidth(1);
    if (r.height() < 1)
        r.setHeight(1);
    // A moved or resized plot area makes the images stale even when the widget kept its size, as
    // after an attribute change.
    if (r != plot_) {
        plot_ = r;
        backgroundValid_ = cacheValid_ = false;
    }
    // The real plot area, for the program's pixel arithmetic (scroll bar, nearest point).
    if (g.PlotAreaWidth() != r.width() || g.PlotAreaHeight() != r.height())
        const_cast<GraphModel&>(g).SetPlotAreaSize(r.width(), r.height());
}

// Maps axis values onto plot_'s first to last pixel. With X 0..100 and plot_ left 50, width 201, x
// = 50 gives fx 0.5 and pixel 150. Y is flipped unless the graph is inverted, so larger values sit
// higher.
QPointF GraphView::Map(const GraphModel& g, double x, double y) const {
    const AxisState& ax = g.axis(Axis::X);
    const AxisState& ay = g.axis(Axis::Y);
    double fx = (x - ax.min) / (ax.max - ax.min);
    double fy = (y - ay.min) / (ay.max - ay.min);
    if (!Attr(g, kAttrGraphYInverted, 0))
        fy = 1.0 - fy;
    // Whole pixels: aliased drawing then lights exactly the pixel the axes give.
    auto px = [](double v) { return std::round(std::clamp(v, -1e6, 1e6)); };
    return {px(plot_.left() + fx * (plot_.width() - 1)),
            px(plot_.top() + fy * (plot_.height() - 1))};
}

// A point outside the plot is clamped to its edge first, so a drag past the edge reports the edge
// value; the model turns the plot-relative pixel into axis units.
void GraphView::ToAxis(const GraphModel& g, QPointF pos, double* x, double* y) const {
    double px = std::clamp(pos.x() - plot_.left(), 0.0, static_cast<double>(plot_.width() - 1));
    double py = std::clamp(pos.y() - plot_.top(), 0.0, static_cast<double>(plot_.height() - 1));
    g.PixelToAxis(px, py, x, y);
}

void GraphView::DrawBackground(const GraphModel& g) {
    background_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // The frame colour defaults to light grey; a transparent one takes the window colour, and
    // labels are white on a dark frame (lightness below 110), black otherwise.
    long long frame = Attr(g, kAttrGraphFrameColor, 0xC0C0C0);
    background_.fill(IsTransparent(static_cast<int>(frame)) ? palette().window().color()
                                                            : ToQColor(static_cast<int>(frame)));
    QPainter p(&background_);
    p.fillRect(plot_, kPlotBackground);
    bool fills = Attr(g, kAttrGraphFillsControl, 0) != 0;
    const AxisState& ax = g.axis(Axis::X);
    const AxisState& ay = g.axis(Axis::Y);
    p.setFont(font());
    QFontMetrics fm(font());
    QColor text = ToQColor(static_cast<int>(frame)).lightness() < 110 ? Qt::white : Qt::black;

    // Ticks are chosen on the labelled values (gain and offset), then mapped back.
    auto axisTicks = [&](Axis which, int target, std::vector<double>* at,
                         std::vector<QString>* labels) {
        const AxisState& a = g.axis(which);
        double l0 = g.LabelValue(which, a.min), l1 = g.LabelValue(which, a.max);
        // A zero gain leaves the axis without ticks, since mapping a label back divides by it.
        if (a.gain == 0)
            return;
        double step = 1;
        auto ticks = NiceTicks(std::min(l0, l1), std::max(l0, l1), target, &step);
        int fixed = which == Axis::Y && Attr(g, kAttrGraphYFixedPrecision, 0)
                        ? static_cast<int>(Attr(g, kAttrGraphYPrecision, 2))
                        : -1;
        for (double t : ticks) {
            // Positions go back to axis values as (label - offset) / gain, while the label keeps
            // the nice value.
            at->push_back((t - a.offset) / a.gain);
            labels->push_back(FormatTick(t, step, fixed));
        }
    };
    std::vector<double> xs, ys;
    std::vector<QString> xl, yl;
    // About one X tick per 80 pixels and one Y tick per 40, at least two: a 400-pixel-wide plot
    // asks for 5.
    axisTicks(Axis::X, std::max(2, plot_.width() / 80), &xs, &xl);
    axisTicks(Axis::Y, std::max(2, plot_.height() / 40), &ys, &yl);

    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform.
    QPen grid(kGridColor, 0, Qt::DotLine);
    p.setPen(grid);
    if (!fills && Attr(g, kAttrGraphXGrid, 1))
        for (double x : xs) {
            double px = Map(g, x, ay.min).x();
            p.drawLine(QPointF(px, plot_.top()), QPointF(px, plot_.bottom()));
        }
    if (!fills && Attr(g, kAttrGraphYGrid, 1))
        for (double y : ys) {
            double py = Map(g, ax.min, y).y();
            p.drawLine(QPointF(plot_.left(), py), QPointF(plot_.right(), py));
        }
    if (!fills && Attr(g, kAttrGraphPlotBorder, 1)) {
        p.setPen(QPen(Qt::darkGray, 0));
        p.drawRect(plot_.adjusted(-1, -1, 0, 0));
    }
    // A graph filling its control has no room for ticks, labels or names.
    if (fills)
        return;
    p.setPen(text);
    if (Attr(g, kAttrGraphYAxisVisible, 1)) {
        for (std::size_t i = 0; i < ys.size(); ++i) {
            double py = Map(g, ax.min, ys[i]).y();
            p.drawLine(QPointF(plot_.left() - 4, py), QPointF(plot_.left() - 1, py));
            // Each label is right-aligned in the strip from the control's left edge to 6 pixels
            // before the plot, centred on its tick.
            QRect r(0, static_cast<int>(py) - fm.height() / 2, plot_.left() - 6, fm.height());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, yl[i]);
        }
        if (!ay.name.empty()) {
            p.save();
            // The Y name is turned a quarter to the left and centred on the plot's height, against
            // the control's left edge.
            p.translate(fm.height() / 2.0 + 1, plot_.center().y());
            p.rotate(-90);
            p.drawText(QRect(-plot_.height() / 2, -fm.height() / 2, plot_.height(), fm.height()),
                       Qt::AlignCenter, QString::fromUtf8(ay.name));
            p.restore();
        }
    }
    // Style 2 draws no X ticks at all; style 1 draws ticks without labels.
    long long xStyle = Attr(g, kAttrGraphXAxisStyle, 0);
    if (xStyle != 2) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            double px = Map(g, xs[i], ay.min).x();
            p.drawLine(QPointF(px, plot_.bottom() + 1), QPointF(px, plot_.bottom() + 4));
            if (xStyle == 0) {
                int w = fm.horizontalAdvance(xl[i]);
                // The last label stays inside the control instead of losing its digits.
                double x = std::min(px - w / 2.0, width() - w - 1.0);
                p.drawText(QPointF(x, plot_.bottom() + 4 + fm.ascent()), xl[i]);
            }
        }
        if (xStyle == 0 && !ax.name.empty())
            p.drawText(QRect(plot_.left(), plot_.bottom() + kLabelRow, plot_.width(), kNameRow),
                       Qt::AlignCenter, QString::fromUtf8(ax.name));
    }
}

void GraphView::DrawSlots(QPainter& p, const GraphModel& g, std::size_t from, std::size_t to,
                          QImage* image) const {
    // Draws the slots in [from, to), cut to the number of slots; an empty range changes nothing,
    // not even the painter's clip.
    if (from >= std::min(to, g.slots().size()))
        return;
    p.setClipRect(plot_);
    p.setFont(font());
    PaintPlots(p, g, plot_, Attr(g, kAttrGraphYInverted, 0) != 0, image, PlotRunsEnabled(), from,
               to);
    p.setClipping(false);
}

// Extends the cache where it can instead of rebuilding it. Say it holds 5 slots and the model has
// 7: a first change at slot 6 adds slot 5 to the cache; a change at slot 3 rebuilds it from the
// background with slots 0 to 2; no change reuses it as it is. The slots above the cache and the
// cursor are painted straight onto the widget on every call.
void GraphView::paintEvent(QPaintEvent*) {
    QPainter out(this);
    GraphModel* g = Model();
    if (!g) {
        out.fillRect(rect(), palette().window());
        return;
    }
    // Layout runs first, so a plot area moved since the last resize invalidates the images before
    // they are used.
    Layout(*g);
    GraphChanges ch = g->TakeChanges();
    const std::size_t n = g->slots().size();
    if (ch.full)
        backgroundValid_ = cacheValid_ = false;
    if (!backgroundValid_) {
        DrawBackground(*g);
        backgroundValid_ = true;
        cacheValid_ = false;
    }
    // The cache holds the slots below cachedSlots_. A change at or above it keeps the
    // cache; one below it rebuilds the cache up to that slot.
    std::size_t first = ch.full ? 0 : ch.firstChangedSlot;
    if (first != kNoSlot && first < cachedSlots_)
        cacheValid_ = false;
    std::size_t target = cachedSlots_;
    // A rebuilt cache is filled up to the first changed slot, or with every slot when everything
    // changed or no slot is marked.
    if (!cacheValid_)
        target = first == 0 || first == kNoSlot ? n : first;
    else if (first != kNoSlot && first > cachedSlots_)
        target = first;
    if (!cacheValid_) {
        cache_ = background_;
        cachedSlots_ = 0;
        cacheValid_ = true;
        ++rebuilds_;
    }
    // target can lie past the slot count when the change mark does; cachedSlots_ is then cut to n.
    if (target > cachedSlots_) {
        (void)cache_.bits();  // own copy before the painter starts on it
        QPainter cp(&cache_);
        DrawSlots(cp, *g, cachedSlots_, target, &cache_);
        cachedSlots_ = std::min(target, n);
    }
    out.drawImage(0, 0, cache_);
    DrawSlots(out, *g, cachedSlots_, n, nullptr);

    const CursorState& cur = g->cursor();
    // A transparent cursor colour hides the cursor.
    if (!IsTransparent(cur.color)) {
        QPointF c = Map(*g, cur.x, cur.y);
        out.setClipRect(plot_);
        out.setPen(QPen(ToQColor(cur.color), 0));
        out.drawLine(QPointF(plot_.left(), c.y()), QPointF(plot_.right(), c.y()));
        out.drawLine(QPointF(c.x(), plot_.top()), QPointF(c.x(), plot_.bottom()));
        // Point styles 0 and 24 draw only the two lines; any other adds a 6 x 6 square round the
        // point.
        if (cur.pointStyle != 24 && cur.pointStyle != 0)
            out.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
    }
    // A graph drawn over its whole control (a scroll bar) shows the mark too, in the
    // one-pixel ring round its plot area: it takes the arrow and Page keys.
    if (hasFocus()) {
        out.setClipping(false);
        out.setPen(QPen(palette().highlight().color(), 0, Qt::DotLine));
        out.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Positions go to the program in axis units, not pixels; with no model nothing is posted.
void GraphView::PostMouse(int kind, QPointF pos) {
    GraphModel* g = Model();
    if (!g)
        return;
    InputEvent e;
    e.kind = static_cast<InputEvent::Kind>(kind);
    e.panel = panel_;
    e.control = control_;
    ToAxis(*g, pos, &e.x, &e.y);
    Post(std::move(e));
}

void GraphView::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton)
        return;
    // pressed_ lets moves and the release count only after a left press that began in this graph.
    pressed_ = true;
    PostMouse(static_cast<int>(InputEvent::Kind::kGraphPress), ev->position());
}

void GraphView::mouseMoveEvent(QMouseEvent* ev) {
    if (pressed_ && (ev->buttons() & Qt::LeftButton))
        PostMouse(static_cast<int>(InputEvent::Kind::kGraphMove), ev->position());
}

void GraphView::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    PostMouse(static_cast<int>(InputEvent::Kind::kGraphRelease), ev->position());
}

// QWidget::event would spend Tab and Backtab on moving the focus before keyPressEvent saw them.
bool GraphView::event(QEvent* ev) {
    // Tab goes to the control's key callback first (the model moves the focus after).
    if (ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(ev);
}

void GraphView::keyPressEvent(QKeyEvent* ev) {
    int code = KeyCodeFromQt(ev->key(), ev->modifiers(), ev->text());
    // A key that KeyCodeFromQt gives 0 for is dropped.
    if (!code)
        return;
    Post({.kind = InputEvent::Kind::kKey, .panel = panel_, .key = code});
}

}  // namespace ui::qt
