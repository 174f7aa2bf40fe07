#include "platform/ui/qt/plot_painter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ui/graph.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/qt/graph_view.h"
#include "platform/ui/qt/qt_internal.h"

namespace ui::qt {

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

void PaintPlots(QPainter& p, const GraphModel& g, QRect plot, bool yInverted, QImage* image,
                bool columns, std::size_t from, std::size_t to) {
    const auto& slots = g.slots();
    to = std::min(to, slots.size());
    PlotPainter pp(p, g, plot, yInverted, image, columns);
    for (std::size_t i = from; i < to; ++i)
        if (slots[i].alive())
            pp.Draw(slots[i]);
}

}  // namespace ui::qt
