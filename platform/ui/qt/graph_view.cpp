#include "platform/ui/qt/graph_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/ui/graph.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/keys.h"
#include "platform/ui/qt/qt_internal.h"
#include "platform/ui/stripchart.h"

namespace ui::qt {

QColor ToQColor(int rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
bool IsTransparent(int rgb) {
    return (rgb & ~0xFFFFFF) != 0;
}

namespace {
// Room round the plot area of a labelled graph. Fixed, so the plot-area size the
// program reads changes only with the control size and the axis attributes.
constexpr int kMarginLeft = 58, kMarginRight = 14, kMarginTop = 8, kLabelRow = 18, kNameRow = 16;
const QColor kPlotBackground(0, 0, 0);
const QColor kGridColor(70, 70, 70);

long long Attr(const GraphModel& g, int attr, long long fallback) {
    long long v = fallback;
    return g.GetAttribute(attr, &v) == 0 ? v : fallback;
}

// Tick positions in label units: about `target` nice steps over [lo, hi].
std::vector<double> NiceTicks(double lo, double hi, int target, double* step) {
    std::vector<double> ticks;
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    double raw = (hi - lo) / std::max(target, 1);
    double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double norm = raw / mag;
    double s = norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10;
    *step = s * mag;
    double first = std::ceil(lo / *step - 1e-9) * *step;
    for (double t = first; t <= hi + *step * 1e-9 && ticks.size() < 100; t += *step)
        ticks.push_back(std::abs(t) < *step * 1e-9 ? 0.0 : t);
    return ticks;
}

QString FormatTick(double v, double step, int fixedDecimals) {
    int decimals = fixedDecimals >= 0
                       ? fixedDecimals
                       : std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
    return QString::number(v, 'f', decimals);
}
}  // namespace

// ---- Graph --------------------------------------------------------------------------

GraphView::GraphView(int panel, int control, QWidget* parent)
    : QWidget(parent), panel_(panel), control_(control) {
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
    setFocusPolicy(Attr(*g, kAttrGraphTakesFocus, 1) ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void GraphView::resizeEvent(QResizeEvent*) {
    backgroundValid_ = cacheValid_ = false;
    if (GraphModel* g = Model())
        Layout(*g);
}

void GraphView::Layout(const GraphModel& g) {
    QRect r;
    if (Attr(g, kAttrGraphFillsControl, 0)) {
        r = rect().adjusted(1, 1, -1, -1);
    } else {
        int left = Attr(g, kAttrGraphYAxisVisible, 1) ? kMarginLeft : 8;
        long long xStyle = Attr(g, kAttrGraphXAxisStyle, 0);
        int bottom = xStyle == 0 ? kLabelRow : xStyle == 1 ? 6 : 4;
        if (xStyle == 0 && !g.axis(Axis::X).name.empty())
            bottom += kNameRow;
        r = rect().adjusted(left, kMarginTop, -kMarginRight, -bottom);
    }
    if (r.width() < 1)
        r.setWidth(1);
    if (r.height() < 1)
        r.setHeight(1);
    if (r != plot_) {
        plot_ = r;
        backgroundValid_ = cacheValid_ = false;
    }
    // The real plot area, for the program's pixel arithmetic (scroll bar, nearest point).
    if (g.PlotAreaWidth() != r.width() || g.PlotAreaHeight() != r.height())
        const_cast<GraphModel&>(g).SetPlotAreaSize(r.width(), r.height());
}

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

void GraphView::ToAxis(const GraphModel& g, QPointF pos, double* x, double* y) const {
    double px = std::clamp(pos.x() - plot_.left(), 0.0, static_cast<double>(plot_.width() - 1));
    double py = std::clamp(pos.y() - plot_.top(), 0.0, static_cast<double>(plot_.height() - 1));
    g.PixelToAxis(px, py, x, y);
}

void GraphView::DrawBackground(const GraphModel& g) {
    background_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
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
        if (a.gain == 0)
            return;
        double step = 1;
        auto ticks = NiceTicks(std::min(l0, l1), std::max(l0, l1), target, &step);
        int fixed = which == Axis::Y && Attr(g, kAttrGraphYFixedPrecision, 0)
                        ? static_cast<int>(Attr(g, kAttrGraphYPrecision, 2))
                        : -1;
        for (double t : ticks) {
            at->push_back((t - a.offset) / a.gain);
            labels->push_back(FormatTick(t, step, fixed));
        }
    };
    std::vector<double> xs, ys;
    std::vector<QString> xl, yl;
    axisTicks(Axis::X, std::max(2, plot_.width() / 80), &xs, &xl);
    axisTicks(Axis::Y, std::max(2, plot_.height() / 40), &ys, &yl);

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
    if (fills)
        return;
    p.setPen(text);
    if (Attr(g, kAttrGraphYAxisVisible, 1)) {
        for (std::size_t i = 0; i < ys.size(); ++i) {
            double py = Map(g, ax.min, ys[i]).y();
            p.drawLine(QPointF(plot_.left() - 4, py), QPointF(plot_.left() - 1, py));
            QRect r(0, static_cast<int>(py) - fm.height() / 2, plot_.left() - 6, fm.height());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, yl[i]);
        }
        if (!ay.name.empty()) {
            p.save();
            p.translate(fm.height() / 2.0 + 1, plot_.center().y());
            p.rotate(-90);
            p.drawText(QRect(-plot_.height() / 2, -fm.height() / 2, plot_.height(), fm.height()),
                       Qt::AlignCenter, QString::fromUtf8(ay.name));
            p.restore();
        }
    }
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

namespace {
// A point in whole pixels of the widget.
struct Px {
    int x = 0, y = 0;
    bool operator==(const Px&) const = default;
    QPointF F() const { return QPointF(x, y); }
};

// One colour's path in whole pixels, drawn as the same pixels with fewer lines: where
// the path stays within one pixel column its segments there are vertical, and since
// they join one another their union is the one span from the lowest to the highest.
// Segments that cross to another column are kept as they are (same ends, same
// direction), so every pixel the path lit is lit and no other. Sink: Line(a, b).
template <class Sink>
class ColumnPath {
  public:
    explicit ColumnPath(Sink& out) : out_(out) {}

    void MoveTo(Px p) {
        if (open_ && p == last_)
            return;  // carries straight on
        End();
        open_ = true;
        Start(p);
    }
    void LineTo(Px q) {
        if (q.x == last_.x) {
            lo_ = std::min(lo_, q.y);
            hi_ = std::max(hi_, q.y);
            lit_ = true;
            last_ = q;
            return;
        }
        End();
        out_.Line(last_, q);
        Start(q);
    }
    // The span of the column the path is in (lit by a segment in that column).
    void End() {
        if (lit_)
            out_.Line(Px{last_.x, lo_}, Px{last_.x, hi_});
        lit_ = false;
    }

  private:
    void Start(Px p) {
        last_ = p;
        lo_ = hi_ = p.y;
        lit_ = false;
    }

    Sink& out_;
    Px last_;
    int lo_ = 0, hi_ = 0;
    bool open_ = false, lit_ = false;
};

// Draws the records of a graph: the axis transform is worked out once. Into the plot
// cache (`image`) lines and markers are set straight into its pixels (a full redraw is
// mostly short one-pixel lines, which QPainter does one by one); over it, lines and
// markers of one colour go to the painter in one call each.
class PlotPainter {
  public:
    // `columns`: a run goes through ColumnPath (into the image only).
    PlotPainter(QPainter& p, const GraphModel& g, QRect plot, bool yInverted, QImage* image,
                bool columns)
        : p_(p),
          g_(g),
          image_(image),
          clip_(plot),
          columns_(columns && image),
          x_(g.Columns()),
          left_(plot.left()) {
        const AxisState& ay = g.axis(Axis::Y);
        double sy = (plot.height() - 1) / (ay.max - ay.min);
        if (yInverted) {
            sy_ = sy;
            oy_ = plot.top() - ay.min * sy;
        } else {
            sy_ = -sy;
            oy_ = plot.top() + (plot.height() - 1) + ay.min * sy;
        }
        if (image_) {
            bits_ = reinterpret_cast<quint32*>(image_->bits());
            stride_ = image_->bytesPerLine() / 4;
        }
    }
    ~PlotPainter() { Flush(); }

    // X on the model's columns, so callers that thinned their points by them get the
    // pixels they reckoned with.
    Px Map(double x, double y) const {
        return {left_ + x_.Column(x), RoundPixel(std::clamp(oy_ + y * sy_, -1e6, 1e6))};
    }
    Px Map(const PlotVertex& v) const { return Map(v.x, v.y); }

    void Draw(const PlotRecord& r) {
        if (!r.run) {
            DrawShape(r);
            return;
        }
        if (IsTransparent(r.color))
            return;
        Use(r.color);
        const auto& pieces = g_.pieces();
        const PlotVertex* vertices = g_.vertices().data();
        if (!columns_) {
            for (std::uint32_t i = r.pieceBegin; i < r.pieceEnd; ++i)
                if (pieces[i].alive)
                    DrawPiece(pieces[i], vertices + pieces[i].vertex);
            return;
        }
        ColumnPath<PlotPainter> path(*this);
        for (std::uint32_t i = r.pieceBegin; i < r.pieceEnd; ++i) {
            const PlotPiece& pc = pieces[i];
            if (!pc.alive)
                continue;
            const PlotVertex* v = vertices + pc.vertex;
            switch (pc.kind) {
                case PlotKind::Line:
                    path.MoveTo(Map(v[0]));
                    path.LineTo(Map(v[1]));
                    break;
                case PlotKind::Point:
                    AddMarker(Map(v[0]));
                    break;
                case PlotKind::XYStep: {
                    Px prev = Map(v[0]);
                    path.MoveTo(prev);
                    for (std::uint32_t k = 1; k < pc.count; ++k) {
                        Px q = Map(v[k]);
                        path.LineTo(Px{q.x, prev.y});  // held, then the step
                        path.LineTo(q);
                        prev = q;
                    }
                    break;
                }
                default:
                    break;
            }
        }
        path.End();
    }

    // A line of the current colour (ColumnPath's sink).
    void Line(Px a, Px b) { AddLine(a, b); }

    void Flush() {
        if (lines_.empty() && rects_.empty())
            return;
        QColor c = ToQColor(color_);
        if (!lines_.empty()) {
            p_.setPen(QPen(c, 0));
            p_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
            lines_.clear();
        }
        if (!rects_.empty()) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(c);
            p_.drawRects(rects_.data(), static_cast<int>(rects_.size()));
            p_.setBrush(Qt::NoBrush);
            rects_.clear();
        }
    }

  private:
    // One plot as it is: its segments one by one.
    void DrawPiece(const PlotPiece& pc, const PlotVertex* v) {
        switch (pc.kind) {
            case PlotKind::Line:
                AddLine(Map(v[0]), Map(v[1]));
                return;
            case PlotKind::Point:
                AddMarker(Map(v[0]));
                return;
            case PlotKind::XYStep: {
                Px prev = Map(v[0]);
                for (std::uint32_t i = 1; i < pc.count; ++i) {
                    Px q = Map(v[i]);
                    Px corner{q.x, prev.y};  // held, then the step
                    AddLine(prev, corner);
                    AddLine(corner, q);
                    prev = q;
                }
                return;
            }
            default:
                return;
        }
    }

    void DrawShape(const PlotRecord& plot) {
        // What it covers may be drawn again: no line or marker counts as already there.
        haveLine_ = haveRect_ = false;
        switch (plot.kind) {
            case PlotKind::Rectangle: {
                Flush();
                QRectF r =
                    QRectF(Map(plot.x0, plot.y0).F(), Map(plot.x1, plot.y1).F()).normalized();
                if (!IsTransparent(plot.fillColor))
                    p_.fillRect(r.adjusted(0, 0, 1, 1), ToQColor(plot.fillColor));
                if (!IsTransparent(plot.color)) {
                    p_.setPen(QPen(ToQColor(plot.color), 0));
                    p_.setBrush(Qt::NoBrush);
                    p_.drawRect(r);
                }
                return;
            }
            case PlotKind::Text: {
                if (IsTransparent(plot.color))
                    return;
                Flush();
                QString text = QString::fromUtf8(g_.label(plot).text);
                if (!metrics_)
                    metrics_.emplace(p_.font());  // one font for every text of a graph
                const QFontMetrics& fm = *metrics_;
                QPointF a = Map(plot.x0, plot.y0).F();
                // The anchor is the text's lower left corner.
                QRectF r(a.x() + 2, a.y() - fm.height(), fm.horizontalAdvance(text) + 2,
                         fm.height());
                if (!IsTransparent(plot.textBackground))
                    p_.fillRect(r, ToQColor(plot.textBackground));
                p_.setPen(ToQColor(plot.color));
                p_.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
                return;
            }
            default:
                return;
        }
    }

    // Thousands of plots fall on the same few pixels of a long curve: a line that
    // repeats the last one, or a dot on the last end, changes nothing; nor does a
    // marker on the last one.
    void AddLine(Px a, Px b) {
        if (haveLine_) {
            if (a == b && (a == lastA_ || a == lastB_))
                return;
            if (lastA_ == a && lastB_ == b)
                return;
        }
        haveLine_ = true;
        lastA_ = a;
        lastB_ = b;
        if (image_)
            SetLine(a, b);
        else
            lines_.emplace_back(a.F(), b.F());
    }
    void AddMarker(Px c) {
        if (haveRect_ && lastRect_ == c)
            return;
        haveRect_ = true;
        lastRect_ = c;
        if (image_)
            SetRect(QRect(c.x - 2, c.y - 2, 5, 5));
        else
            rects_.emplace_back(c.x - 2, c.y - 2, 5, 5);
    }

    void SetRect(QRect r) {
        r = r.intersected(clip_);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            quint32* row = bits_ + static_cast<std::ptrdiff_t>(y) * stride_;
            for (int x = r.left(); x <= r.right(); ++x)
                row[x] = px_;
        }
    }
    bool Inside(Px p) const {
        return p.x >= clip_.left() && p.x <= clip_.right() && p.y >= clip_.top() &&
               p.y <= clip_.bottom();
    }
    // Bresenham over whole pixels; long lines are cut to the plot area first, so every
    // pixel of the line lies inside it.
    void SetLine(Px a, Px b) {
        if (!Inside(a) || !Inside(b)) {
            double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
            if (!ClipLine(&x0, &y0, &x1, &y1))
                return;
            a = {static_cast<int>(x0), static_cast<int>(y0)};
            b = {static_cast<int>(x1), static_cast<int>(y1)};
        }
        int ix0 = a.x, iy0 = a.y, ix1 = b.x, iy1 = b.y;
        if (ix0 == ix1) {
            // Vertical (the spans of ColumnPath): the same pixels, without the steps.
            quint32* p = bits_ + static_cast<std::ptrdiff_t>(std::min(iy0, iy1)) * stride_ + ix0;
            for (int n = std::abs(iy1 - iy0); n >= 0; --n, p += stride_)
                *p = px_;
            return;
        }
        int dx = std::abs(ix1 - ix0), dy = -std::abs(iy1 - iy0);
        int sx = ix0 < ix1 ? 1 : -1, sy = iy0 < iy1 ? 1 : -1, e = dx + dy;
        for (;;) {
            bits_[static_cast<std::ptrdiff_t>(iy0) * stride_ + ix0] = px_;
            if (ix0 == ix1 && iy0 == iy1)
                break;
            int e2 = 2 * e;
            if (e2 >= dy) {
                e += dy;
                ix0 += sx;
            }
            if (e2 <= dx) {
                e += dx;
                iy0 += sy;
            }
        }
    }
    // Liang-Barsky against the plot area; the ends stay whole pixels.
    bool ClipLine(double* x0, double* y0, double* x1, double* y1) const {
        double l = clip_.left(), r = clip_.right(), t = clip_.top(), b = clip_.bottom();
        double dx = *x1 - *x0, dy = *y1 - *y0, u0 = 0, u1 = 1;
        auto edge = [&](double p, double q) {
            if (p == 0)
                return q >= 0;
            double u = q / p;
            if (p < 0) {
                if (u > u1)
                    return false;
                u0 = std::max(u0, u);
            } else {
                if (u < u0)
                    return false;
                u1 = std::min(u1, u);
            }
            return true;
        };
        if (!edge(-dx, *x0 - l) || !edge(dx, r - *x0) || !edge(-dy, *y0 - t) || !edge(dy, b - *y0))
            return false;
        double nx0 = std::round(*x0 + u0 * dx), ny0 = std::round(*y0 + u0 * dy);
        double nx1 = std::round(*x0 + u1 * dx), ny1 = std::round(*y0 + u1 * dy);
        *x0 = std::clamp(nx0, l, r);
        *y0 = std::clamp(ny0, t, b);
        *x1 = std::clamp(nx1, l, r);
        *y1 = std::clamp(ny1, t, b);
        return true;
    }

    void Use(int color) {
        if (color != color_) {
            Flush();
            color_ = color;
            px_ = 0xFF000000u | static_cast<quint32>(color & 0xFFFFFF);
            haveLine_ = haveRect_ = false;
        }
    }

    QPainter& p_;
    const GraphModel& g_;
    QImage* image_;
    QRect clip_;
    bool columns_;
    ColumnMap x_;
    int left_ = 0;
    double sy_ = 1, oy_ = 0;
    quint32* bits_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    int color_ = -1;
    quint32 px_ = 0;
    std::optional<QFontMetrics> metrics_;
    Px lastA_, lastB_, lastRect_;
    bool haveLine_ = false, haveRect_ = false;
    std::vector<QLineF> lines_;
    std::vector<QRectF> rects_;
};
}  // namespace

void GraphView::DrawSlots(QPainter& p, const GraphModel& g, std::size_t from, std::size_t to,
                          QImage* image) const {
    const auto& slots = g.slots();
    to = std::min(to, slots.size());
    if (from >= to)
        return;
    p.setClipRect(plot_);
    p.setFont(font());
    {
        PlotPainter pp(p, g, plot_, Attr(g, kAttrGraphYInverted, 0) != 0, image, PlotRunsEnabled());
        for (std::size_t i = from; i < to; ++i)
            if (slots[i].alive())
                pp.Draw(slots[i]);
    }
    p.setClipping(false);
}

void GraphView::paintEvent(QPaintEvent*) {
    QPainter out(this);
    GraphModel* g = Model();
    if (!g) {
        out.fillRect(rect(), palette().window());
        return;
    }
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
    if (target > cachedSlots_) {
        (void)cache_.bits();  // own copy before the painter starts on it
        QPainter cp(&cache_);
        DrawSlots(cp, *g, cachedSlots_, target, &cache_);
        cachedSlots_ = std::min(target, n);
    }
    out.drawImage(0, 0, cache_);
    DrawSlots(out, *g, cachedSlots_, n, nullptr);

    const CursorState& cur = g->cursor();
    if (!IsTransparent(cur.color)) {
        QPointF c = Map(*g, cur.x, cur.y);
        out.setClipRect(plot_);
        out.setPen(QPen(ToQColor(cur.color), 0));
        out.drawLine(QPointF(plot_.left(), c.y()), QPointF(plot_.right(), c.y()));
        out.drawLine(QPointF(c.x(), plot_.top()), QPointF(c.x(), plot_.bottom()));
        if (cur.pointStyle != 24 && cur.pointStyle != 0)
            out.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
    }
    if (hasFocus() && !Attr(*g, kAttrGraphFillsControl, 0)) {
        out.setClipping(false);
        out.setPen(QPen(palette().highlight().color(), 0, Qt::DotLine));
        out.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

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
    if (!code)
        return;
    InputEvent e;
    e.kind = InputEvent::Kind::kKey;
    e.panel = panel_;
    e.key = code;
    Post(std::move(e));
}

// ---- Strip chart --------------------------------------------------------------------

StripChartView::StripChartView(int panel, int control, QWidget* parent)
    : QWidget(parent), panel_(panel), control_(control) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

StripChartModel* StripChartView::Model() const {
    GraphModel* g = FindGraph(panel_, control_);
    return g ? g->strip() : nullptr;
}

void StripChartView::ModelChanged() {
    update();
}

void StripChartView::resizeEvent(QResizeEvent*) {
    plot_ = rect().adjusted(kMarginLeft - 18, kMarginTop, -kMarginRight, -kMarginTop);
    if (plot_.width() < 2)
        plot_.setWidth(2);
    if (plot_.height() < 2)
        plot_.setHeight(2);
    valid_ = false;
    if (StripChartModel* s = Model())
        s->SetPlotAreaSize(plot_.width(), plot_.height());
}

double StripChartView::PointX(const StripChartModel& s, std::size_t point) const {
    // Whole pixels from the newest point, so scrolling and a full redraw agree.
    double dx = static_cast<double>(plot_.width()) / std::max(1, s.pointsPerScreen());
    auto px = [dx](std::uint64_t g) { return std::floor(static_cast<double>(g) * dx + 0.5); };
    std::uint64_t newest = s.totalPoints() - 1;
    std::uint64_t global = s.totalPoints() - s.size() + point;
    return (plot_.width() - 1) - (px(newest) - px(global));
}

void StripChartView::DrawColumns(QPainter& p, const StripChartModel& s,
                                 std::size_t fromPoint) const {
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
        if (pts.size() == 1)
            p.drawPoint(pts[0]);
        else if (!pts.empty())
            p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    }
}

void StripChartView::Redraw(const StripChartModel& s) {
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
    std::size_t from = s.size() > need ? s.size() - need : 0;
    DrawColumns(p, s, from);
}

void StripChartView::Scroll(const StripChartModel& s, std::uint64_t newPoints) {
    double dx = static_cast<double>(plot_.width()) / std::max(1, s.pointsPerScreen());
    auto px = [dx](std::uint64_t g) {
        return static_cast<long long>(std::floor(static_cast<double>(g) * dx + 0.5));
    };
    std::uint64_t total = s.totalPoints();
    long long shift = px(total - 1) - px(total - 1 - newPoints);
    int w = traces_.width();
    if (shift >= w) {
        Redraw(s);
        return;
    }
    int sh = static_cast<int>(shift);
    if (sh > 0) {
        for (int y = 0; y < traces_.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(traces_.scanLine(y));
            std::memmove(row, row + sh, static_cast<std::size_t>(w - sh) * sizeof(quint32));
        }
    }
    QPainter p(&traces_);
    QRect fresh(w - sh, 0, sh, traces_.height());
    p.fillRect(fresh, kPlotBackground);
    p.setClipRect(QRect(w - sh - 1, 0, sh + 1, traces_.height()));
    p.setPen(QPen(kGridColor, 0, Qt::DotLine));
    for (int i = 1; i < 5; ++i)
        p.drawLine(w - sh, i * plot_.height() / 5, w, i * plot_.height() / 5);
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
    InputEvent e;
    e.kind = InputEvent::Kind::kPress;
    e.panel = panel_;
    e.control = control_;
    Post(std::move(e));
}

void StripChartView::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton)
        return;
    InputEvent e;
    e.kind = InputEvent::Kind::kRelease;
    e.panel = panel_;
    e.control = rect().contains(ev->position().toPoint()) ? control_ : 0;
    Post(std::move(e));
}

}  // namespace ui::qt
