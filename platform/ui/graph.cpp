/*
 * Keeps a graph control's model: the X and Y axis ranges, gain and offset, axis names, the single
 * cursor, the display attributes and the plot-area size. Every setter that changes state records
 * what needs redrawing: everything, only the cursor, or the records from a given slot onward. It
 * also raises a revision number unless the model is deferred. A drawing side is expected to call
 * TakeNotify once to learn that a batch of changes is waiting, then TakeChanges to collect and
 * clear it. After that, TakeNotify can report the next batch. A setter given the value the model
 * already holds marks nothing and leaves the revision alone; the cursor setters are the exception.
 */
#include "platform/ui/graph.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/graph_checks.h"

namespace ui {

using graph_checks::Finite;
using graph_checks::ValidColor;

namespace {

// Headless plot area: room for labelled axes, or a one-pixel edge when the plot area
// fills the control (so the scroll bar's 0..w-3 X range is one unit a pixel).
constexpr int kMarginLeft = 50, kMarginRight = 10, kMarginTop = 10, kMarginBottom = 30;
// Fallback plot-area size passed to the size helper alongside the margins. When the graph fills
// its control the margin is 2 in each direction instead, one pixel per edge.
constexpr int kDefaultPlotWidth = 400, kDefaultPlotHeight = 250;

}  // namespace

GraphModel::GraphModel() = default;
GraphModel::~GraphModel() = default;

void GraphModel::MakeStripChart(int traceCount) {
    strip_ = std::make_unique<StripChartModel>(traceCount);
}

// Only a manual range may be set here; any other mode is refused with kBadGraphValue. Bounds must
// be finite and strictly increasing, so a range of 5..5 or 10..0 is refused. kAxisUnchanged
// succeeds without checking the bounds at all.
int GraphModel::SetAxisScalingMode(Axis axis, int mode, double min, double max) {
    if (mode == kAxisUnchanged) {
        return 0;
    }
    if (mode != kAxisManual || !Finite(min, max) || !(min < max)) {
        return err::kBadGraphValue;
    }
    AxisState& a = axis == Axis::X ? x_ : y_;
    // Redraw only on a real change: setting the range the axis already has leaves the revision as
    // it was.
    if (a.min != min || a.max != max) {
        a.min = min;
        a.max = max;
        MarkFull();
    }
    return 0;
}

// Sets both axes as one step. Each axis accepts the same modes and bounds as SetAxisScalingMode.
int GraphModel::SetAxisRange(int xMode, double xMin, double xMax, int yMode, double yMin,
                             double yMax) {
    auto ok = [](int mode, double lo, double hi) {
        return mode == kAxisUnchanged || (mode == kAxisManual && Finite(lo, hi) && lo < hi);
    };
    // Check both first, so a refused call changes neither axis.
    if (!ok(xMode, xMin, xMax) || !ok(yMode, yMin, yMax)) {
        return err::kBadGraphValue;
    }
    (void)SetAxisScalingMode(Axis::X, xMode, xMin, xMax);
    (void)SetAxisScalingMode(Axis::Y, yMode, yMin, yMax);
    return 0;
}

// Any finite gain and offset is accepted, including zero gain. NaN or infinity in either refuses
// the whole call and changes nothing.
int GraphModel::SetAxisGainOffset(Axis axis, double gain, double offset) {
    if (!Finite(gain, offset)) {
        return err::kBadGraphValue;
    }
    AxisState& a = axis == Axis::X ? x_ : y_;
    if (a.gain != gain || a.offset != offset) {  // the same again redraws nothing
        a.gain = gain;
        a.offset = offset;
        MarkFull();
    }
    return 0;
}

void GraphModel::SetAxisName(Axis axis, const std::string& name) {
    std::string& n = (axis == Axis::X ? x_ : y_).name;
    if (n != name) {
        n = name;
        MarkFull();
    }
}

// std::clamp needs min <= max. The axis setters keep that, since they only ever store min < max.
double GraphModel::ClampX(double x) const {
    return std::clamp(x, x_.min, x_.max);
}
double GraphModel::ClampY(double y) const {
    return std::clamp(y, y_.min, y_.max);
}

// Cursor 1 is the only cursor; every other number is refused. The point is clamped into the
// current axis ranges, so (15, -3) on 0..10 by 0..10 lands at (10, 0). The cursor is marked for
// redraw even when the point has not moved.
int GraphModel::SetCursor(int cursor, double x, double y) {
    if (cursor != 1) {
        return err::kNoSuchCursor;
    }
    if (!Finite(x, y)) {
        return err::kBadGraphValue;
    }
    cursor_.x = ClampX(x);
    cursor_.y = ClampY(y);
    MarkCursor();
    return 0;
}

// Validates the cursor number even when both out pointers are null. Either pointer may be null to
// read one coordinate.
int GraphModel::GetCursor(int cursor, double* x, double* y) const {
    if (cursor != 1) {
        return err::kNoSuchCursor;
    }
    if (x != nullptr) {
        *x = cursor_.x;
    }
    if (y != nullptr) {
        *y = cursor_.y;
    }
    return 0;
}

// Point style and mode must fit 0..0xFFFF. The colour must fit an int before ValidColor sees it,
// so a 64-bit value cannot wrap into a valid colour on the cast. A refused value leaves the old
// one in place.
int GraphModel::SetCursorAttribute(int cursor, int attr, long long value) {
    if (cursor != 1) {
        return err::kNoSuchCursor;
    }
    switch (attr) {
        case kAttrCursorPointStyle:
            if (value < 0 || value > 0xFFFF) {
                return err::kBadGraphValue;
            }
            cursor_.pointStyle = static_cast<int>(value);
            break;
        case kAttrCursorMode:
            if (value < 0 || value > 0xFFFF) {
                return err::kBadGraphValue;
            }
            cursor_.mode = static_cast<int>(value);
            break;
        case kAttrCursorColor:
            if (value < INT_MIN || value > INT_MAX || !ValidColor(static_cast<int>(value))) {
                return err::kBadGraphValue;
            }
            cursor_.color = static_cast<int>(value);
            break;
        default:
            return err::kInvalidAttribute;
    }
    MarkCursor();
    return 0;
}

// A null value pointer still reports success for a known attribute, which lets callers test
// whether an attribute exists.
int GraphModel::GetCursorAttribute(int cursor, int attr, long long* value) const {
    if (cursor != 1) {
        return err::kNoSuchCursor;
    }
    long long v = 0;
    switch (attr) {
        case kAttrCursorPointStyle:
            v = cursor_.pointStyle;
            break;
        case kAttrCursorMode:
            v = cursor_.mode;
            break;
        case kAttrCursorColor:
            v = cursor_.color;
            break;
        default:
            return err::kInvalidAttribute;
    }
    if (value != nullptr) {
        *value = v;
    }
    return 0;
}

// User input never fails: a non-finite point is dropped without an error, and a finite one is
// clamped like SetCursor.
void GraphModel::UserCursorInput(double x, double y) {
    if (Finite(x, y)) {
        cursor_.x = ClampX(x);
        cursor_.y = ClampY(y);
        MarkCursor();
    }
}

// Divides by the plot width minus one, so pixel 0 maps to the axis minimum and the last pixel to
// the maximum. For example, with a plot area 101 pixels wide and X on 0..10, px 50 gives 50/100 =
// 0.5, so x is 5. Width and height are floored at 1, so a one-pixel or empty area cannot divide by
// zero. Pixel rows grow downward, so row 0 is the Y maximum unless Y is inverted.
void GraphModel::PixelToAxis(double px, double py, double* x, double* y) const {
    double w = std::max(PlotAreaWidth() - 1, 1);
    double h = std::max(PlotAreaHeight() - 1, 1);
    double fx = px / w;
    double fy = py / h;
    if (x != nullptr) {
        *x = x_.min + fx * (x_.max - x_.min);
    }
    if (y != nullptr) {
        *y = yInverted_ ? y_.min + fy * (y_.max - y_.min) : y_.max - fy * (y_.max - y_.min);
    }
}

// Must list exactly the attributes SetAttribute and GetAttribute handle, so a caller can route an
// attribute here before either of them runs.
bool GraphModel::IsGraphAttribute(int attr) {
    switch (attr) {
        case kAttrGraphFillsControl:
        case kAttrGraphLabelVisible:
        case kAttrGraphFrameColor:
        case kAttrGraphXGrid:
        case kAttrGraphYGrid:
        case kAttrGraphYFixedPrecision:
        case kAttrGraphPlotBorder:
        case kAttrGraphYPrecision:
        case kAttrGraphXAxisStyle:
        case kAttrGraphYAxisVisible:
        case kAttrGraphCursorFollowsPress:
        case kAttrGraphTakesFocus:
        case kAttrGraphYInverted:
            return true;
        default:
            return false;
    }
}

int GraphModel::SetAttribute(int attr, long long value) {
    int* field = nullptr;
    // Most graph attributes are on/off flags, so the accepted range defaults to 0..1. The cases
    // below widen it where a field takes more values.
    long long lo = 0, hi = 1;
    switch (attr) {
        case kAttrGraphFillsControl:
            field = &fillsControl_;
            break;
        case kAttrGraphLabelVisible:
            field = &labelVisible_;
            break;
        case kAttrGraphFrameColor:
            // Colours are checked before the shared range test, so a value that ValidColor rejects
            // fails even inside 0..kTransparent.
            if (value < 0 || value > kTransparent || !ValidColor(static_cast<int>(value))) {
                return err::kBadGraphValue;
            }
            field = &frameColor_;
            hi = kTransparent;
            break;
        case kAttrGraphXGrid:
            field = &xGrid_;
            break;
        case kAttrGraphYGrid:
            field = &yGrid_;
            break;
        case kAttrGraphYFixedPrecision:
            field = &yFixedPrecision_;
            break;
        case kAttrGraphPlotBorder:
            field = &plotBorder_;
            break;
        case kAttrGraphYPrecision:
            field = &yPrecision_;
            hi = 15;
            break;
        case kAttrGraphXAxisStyle:
            field = &xAxisStyle_;
            hi = 2;
            break;
        case kAttrGraphYAxisVisible:
            field = &yAxisVisible_;
            break;
        case kAttrGraphCursorFollowsPress:
            field = &cursorFollowsPress_;
            break;
        case kAttrGraphTakesFocus:
            field = &takesFocus_;
            break;
        case kAttrGraphYInverted:
            field = &yInverted_;
            break;
        default:
            return err::kInvalidAttribute;
    }
    // One range test for every field: xAxisStyle takes 0..2, yPrecision 0..15, and the flags only
    // 0 or 1. Out of range, nothing is stored.
    if (value < lo || value > hi) {
        return err::kBadGraphValue;
    }
    // Comparing first keeps a repeated set of the same value from forcing a full redraw.
    if (*field != static_cast<int>(value)) {
        *field = static_cast<int>(value);
        MarkFull();
    }
    return 0;
}

int GraphModel::GetAttribute(int attr, long long* value) const {
    long long v = 0;
    switch (attr) {
        case kAttrGraphFillsControl:
            v = fillsControl_;
            break;
        case kAttrGraphLabelVisible:
            v = labelVisible_;
            break;
        case kAttrGraphFrameColor:
            v = frameColor_;
            break;
        case kAttrGraphXGrid:
            v = xGrid_;
            break;
        case kAttrGraphYGrid:
            v = yGrid_;
            break;
        case kAttrGraphYFixedPrecision:
            v = yFixedPrecision_;
            break;
        case kAttrGraphPlotBorder:
            v = plotBorder_;
            break;
        case kAttrGraphYPrecision:
            v = yPrecision_;
            break;
        case kAttrGraphXAxisStyle:
            v = xAxisStyle_;
            break;
        case kAttrGraphYAxisVisible:
            v = yAxisVisible_;
            break;
        case kAttrGraphCursorFollowsPress:
            v = cursorFollowsPress_;
            break;
        case kAttrGraphTakesFocus:
            v = takesFocus_;
            break;
        case kAttrGraphYInverted:
            v = yInverted_;
            break;
        default:
            return err::kInvalidAttribute;
    }
    if (value != nullptr) {
        *value = v;
    }
    return 0;
}

// The size helper reports whether the size actually changed; only then is a redraw marked.
void GraphModel::SetControlSize(int width, int height) {
    if (size_.SetControlSize(width, height)) {
        MarkFull();
    }
}

void GraphModel::SetPlotAreaSize(int width, int height) {
    if (size_.SetPlotAreaSize(width, height)) {
        MarkFull();
    }
}

int GraphModel::PlotAreaWidth() const {
    // With the defaults, the margins take 50 + 10 = 60 pixels horizontally when the graph draws
    // labelled axes, but only 2 when the plot fills the control.
    return size_.Width(fillsControl_ ? 2 : kMarginLeft + kMarginRight, kDefaultPlotWidth);
}

int GraphModel::PlotAreaHeight() const {
    return size_.Height(fillsControl_ ? 2 : kMarginTop + kMarginBottom, kDefaultPlotHeight);
}

// Keeps the lowest changed slot, so two marks at 7 and then 3 redraw from 3 onward.
void GraphModel::MarkSlots(std::size_t first) {
    pendingFirst_ = std::min(pendingFirst_, first);
    Bump();
}

void GraphModel::MarkFull() {
    pendingFull_ = true;
    Bump();
}

void GraphModel::MarkCursor() {
    pendingCursor_ = true;
    Bump();
}

// While deferred the revision stays put, although the pending flags still collect. They come out
// once deferral ends.
void GraphModel::Bump() {
    if (!deferred_) {
        ++revision_;
    }
}

// A deferred graph reports no changes, so nothing is drawn halfway through a deferred batch.
bool GraphModel::HasChanges() const {
    return !deferred_ && (pendingFull_ || pendingCursor_ || pendingFirst_ != kNoSlot);
}

GraphChanges GraphModel::TakeChanges() {
    GraphChanges c;
    c.revision = revision_;
    // Deferred: only the revision goes out, and the pending marks stay for a later call.
    if (deferred_) {
        return c;
    }
    c.full = pendingFull_;
    // A full redraw covers every slot, so the first changed slot is reported as 0 whatever was
    // marked.
    c.firstChangedSlot = pendingFull_ ? 0 : pendingFirst_;
    c.cursor = pendingCursor_;
    pendingFull_ = pendingCursor_ = false;
    pendingFirst_ = kNoSlot;
    // Clearing this lets the next change be announced again through TakeNotify.
    notified_ = false;
    runFloor_ = slots_.size();  // the drawing side may cache every record from now on
    return c;
}

// True at most once for each batch of changes, until TakeChanges collects it. This way a drawing
// side is woken once and not on every setter call.
bool GraphModel::TakeNotify() {
    if (!HasChanges() || notified_) {
        return false;
    }
    notified_ = true;
    return true;
}

}  // namespace ui
