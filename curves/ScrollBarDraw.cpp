// Geometry and painting of the scroll bar. The graph's axes are pixels: X 0 .. width - 3,
// Y 1 .. height - 2 upwards. "Along" is X on a horizontal bar and Y on a vertical one;
// the minimum end is the left or the top.
#include <algorithm>
#include <cmath>

#include "curves/ScrollBar.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ids.h"

namespace scrollbar {

namespace {

// The faces of the end buttons are this long, each followed by a one-pixel separator.
constexpr int kButtonFace = 14;
// The arrow's tip sits this far inside the button's outer end.
constexpr int kArrowInset = 3;

struct Box {
    double x0, y0, x1, y1;  // x0 <= x1, y0 <= y1
};

int AlongFirst(const ScrollBarInfo& s) {
    return s.vertical() ? 1 : 0;
}
int AlongLast(const ScrollBarInfo& s) {
    return s.vertical() ? s.height - 2 : s.width - 3;
}
int AcrossFirst(const ScrollBarInfo& s) {
    return s.vertical() ? 0 : 1;
}
int AcrossLast(const ScrollBarInfo& s) {
    return s.vertical() ? s.width - 3 : s.height - 2;
}

// The whole breadth of the bar between two places along it.
Box Across(const ScrollBarInfo& s, int a0, int a1) {
    if (a0 > a1)
        std::swap(a0, a1);
    if (s.vertical())
        return {static_cast<double>(AcrossFirst(s)), static_cast<double>(a0),
                static_cast<double>(AcrossLast(s)), static_cast<double>(a1)};
    return {static_cast<double>(a0), static_cast<double>(AcrossFirst(s)), static_cast<double>(a1),
            static_cast<double>(AcrossLast(s))};
}

// Plot results are handles (> 0); anything else fails the drawing.
bool Fill(const ScrollBarInfo& s, const Box& b, int colour) {
    return ui::PlotRectangle(s.panel, s.control, b.x0, b.y0, b.x1, b.y1, colour, colour) > 0;
}

bool Line(const ScrollBarInfo& s, double x0, double y0, double x1, double y1, int colour) {
    return ui::PlotLine(s.panel, s.control, x0, y0, x1, y1, colour) > 0;
}

// A line across the bar at one place along it.
bool CrossLine(const ScrollBarInfo& s, int a, int b0, int b1, int colour) {
    return s.vertical() ? Line(s, b0, a, b1, a, colour) : Line(s, a, b0, a, b1, colour);
}

// Light left and top edges, dark right and bottom ones (Y grows upwards).
bool Edges(const ScrollBarInfo& s, const Box& b, int light, int dark) {
    bool ok = Line(s, b.x0, b.y0, b.x0, b.y1, light);
    ok &= Line(s, b.x0, b.y1, b.x1, b.y1, light);
    ok &= Line(s, b.x1, b.y0, b.x1, b.y1, dark);
    ok &= Line(s, b.x0, b.y0, b.x1, b.y0, dark);
    return ok;
}

// One end button: at the up end (left, top) or the down end (right, bottom).
bool DrawButton(const ScrollBarInfo& s, bool atUpEnd, int part) {
    // The up end is the start of the along axis on a horizontal bar, its end on a
    // vertical one (Y upwards).
    bool atFirst = atUpEnd != s.vertical();
    int outer = atFirst ? AlongFirst(s) : AlongLast(s);
    int inward = atFirst ? 1 : -1;
    int light = 0, dark = 0;
    GetHiliteAndShade(s.colour, &light, &dark);
    bool sunken = s.hitPart == part;
    if (sunken)
        std::swap(light, dark);
    bool ok = Edges(s, Across(s, outer, outer + inward * (kButtonFace - 1)), light, dark);
    if (!sunken)
        ok &= CrossLine(s, outer + inward * kButtonFace, AcrossFirst(s), AcrossLast(s),
                        ui::color::kBlack);
    return ok && DrawButtonArrow(s, outer, -inward) == 0;
}

}  // namespace

void GetHiliteAndShade(int face, int* light, int* dark) {
    int r = (face >> 16) & 0xFF, g = (face >> 8) & 0xFF, b = face & 0xFF;
    if (light)
        *light = ui::MakeColor((r + 768) / 4, (g + 768) / 4, (b + 768) / 4);
    if (dark)
        *dark = ui::MakeColor(r / 4 * 3, g / 4 * 3, b / 4 * 3);
}

Thumb ThumbGeometry(const ScrollBarInfo& s) {
    Thumb t;
    unsigned range = s.maximum > s.minimum ? s.maximum - s.minimum : 0;
    unsigned page = std::min(s.page, range);
    if (range == 0 || page == 0)
        return t;
    const bool vertical = s.vertical();
    const int length = vertical ? s.height : s.width;
    const int track = length - 33;
    int h = 8;
    if (s.proportional()) {
        double half = static_cast<double>(track) * page / range / 2.0;
        h = std::max(8, static_cast<int>(std::floor(half + 0.5)));
    }
    t.half = h;
    t.travel = track - 2.0 * h;
    t.origin = h + (vertical ? 17 : 15);
    double f = s.position > s.minimum ? static_cast<double>(s.position - s.minimum) / range : 0.0;
    double m = vertical ? (length - t.origin) - f * t.travel : t.origin + f * t.travel;
    m = std::floor(m + 0.5);
    double lo = h + (vertical ? 16 : 15);
    double hi = vertical ? s.height - 17 - h : s.width - 18 - h;
    // When the thumb is longer than the track the limits cross; the lower one wins.
    m = std::max(std::min(m, hi), lo);
    t.centre = static_cast<int>(m);
    t.upper = t.centre + h;
    t.lower = t.centre - h;
    return t;
}

int DrawButtonArrow(const ScrollBarInfo& s, int outer, int direction) {
    // Seven rows from the tip inwards: a head of 1, 3, 5 and 7 pixels, then a stem of
    // 3 pixels for 3 rows, centred across the bar.
    static constexpr int kHalfWidth[7] = {0, 1, 2, 3, 1, 1, 1};
    int tip = outer - direction * kArrowInset;
    int middle = AcrossFirst(s) + (AcrossLast(s) - AcrossFirst(s)) / 2;
    bool ok = true;
    for (int row = 0; row < 7; ++row)
        ok &= CrossLine(s, tip - direction * row, middle - kHalfWidth[row],
                        middle + kHalfWidth[row], ui::color::kBlack);
    return ok ? 0 : -1;
}

int DrawUpButton(const ScrollBarInfo& s) {
    return DrawButton(s, true, kPartUpButton) ? 0 : -1;
}

int DrawDownButton(const ScrollBarInfo& s) {
    return DrawButton(s, false, kPartDownButton) ? 0 : -1;
}

int DrawScrollBarThumb(ScrollBarInfo& s) {
    const int first = AlongFirst(s) + kButtonFace + 1;
    const int last = AlongLast(s) - kButtonFace - 1;
    int light = 0, dark = 0;
    GetHiliteAndShade(s.colour, &light, &dark);
    // The track in the light shade: a face-coloured thumb on a face-coloured track
    // shows only as two thin edges.
    bool ok = Fill(s, Across(s, first, last), light);
    Thumb t = ThumbGeometry(s);
    s.thumbUpperEdge = t.upper;
    s.thumbLowerEdge = t.lower;
    s.thumbTravel = t.travel;
    s.thumbOrigin = t.origin;
    if (t.lower < 0)
        return ok ? 0 : -1;
    // A thumb that fills the track can come out one pixel longer; it never covers a
    // button's separator.
    Box b = Across(s, std::max(t.lower, first), std::min(t.upper, last));
    ok &= Fill(s, b, s.colour);
    ok &= Edges(s, b, light, dark);
    return ok ? 0 : -1;
}

int DrawScrollBar(ScrollBarInfo& s) {
    bool ok = ui::DeleteGraphPlot(s.panel, s.control, ui::kAllPlots, ui::kDrawDelayed) == 0;
    ok &= Fill(s, {0, 0, static_cast<double>(s.width), static_cast<double>(s.height)}, s.colour);
    ok &= DrawUpButton(s) == 0;
    ok &= DrawDownButton(s) == 0;
    ok &= DrawScrollBarThumb(s) == 0;
    ok &= ui::RefreshGraph(s.panel, s.control) == 0;
    return ok ? 0 : -1;
}

}  // namespace scrollbar
