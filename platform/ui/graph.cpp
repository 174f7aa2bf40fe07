#include "platform/ui/graph.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

bool ValidColor(int c) {
    return (c >= 0 && c <= 0xFFFFFF) || c == kTransparent;
}
bool Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

// Handles restart only after this many, and only at a delete-all, so a handle kept
// from before a redraw could match a new plot only after a billion plots.
constexpr int kHandleRestart = 1 << 30;
// Deleted slots are squeezed out once they outnumber the live ones (amortised O(1)).
constexpr std::size_t kCompactMin = 64;

// Headless plot area: room for labelled axes, or a one-pixel edge when the plot area
// fills the control (so the scroll bar's 0..w-3 X range is one unit a pixel).
constexpr int kMarginLeft = 50, kMarginRight = 10, kMarginTop = 10, kMarginBottom = 30;
constexpr int kDefaultPlotWidth = 400, kDefaultPlotHeight = 250;

}  // namespace

GraphModel::GraphModel() = default;
GraphModel::~GraphModel() = default;

void GraphModel::MakeStripChart(int traceCount) {
    strip_ = std::make_unique<StripChartModel>(traceCount);
}

int GraphModel::AddPlot(Plot&& p) {
    if (nextHandle_ == INT_MAX) {
        return err::kOutOfHandles;
    }
    p.handle = nextHandle_++;
    MarkSlots(slots_.size());
    slots_.push_back(std::move(p));
    ++live_;
    return slots_.back().handle;
}

int GraphModel::PlotLine(double x0, double y0, double x1, double y1, int color) {
    if (!Finite(x0, y0) || !Finite(x1, y1) || !ValidColor(color)) {
        return err::kBadGraphValue;
    }
    Plot p;
    p.kind = PlotKind::Line;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
    p.color = color;
    return AddPlot(std::move(p));
}

int GraphModel::PlotPoint(double x, double y, int style, int color) {
    if (!Finite(x, y) || style < 0 || !ValidColor(color)) {
        return err::kBadGraphValue;
    }
    Plot p;
    p.kind = PlotKind::Point;
    p.x0 = p.x1 = x, p.y0 = p.y1 = y;
    p.style = style;
    p.color = color;
    return AddPlot(std::move(p));
}

int GraphModel::PlotRectangle(double x0, double y0, double x1, double y1, int outline, int fill) {
    if (!Finite(x0, y0) || !Finite(x1, y1) || !ValidColor(outline) || !ValidColor(fill)) {
        return err::kBadGraphValue;
    }
    Plot p;
    p.kind = PlotKind::Rectangle;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
    p.color = outline;
    p.fillColor = fill;
    return AddPlot(std::move(p));
}

int GraphModel::PlotText(double x, double y, const std::string& text, const std::string& font,
                         int color, int background) {
    if (!Finite(x, y) || !ValidColor(color) || !ValidColor(background)) {
        return err::kBadGraphValue;
    }
    Plot p;
    p.kind = PlotKind::Text;
    p.x0 = p.x1 = x, p.y0 = p.y1 = y;
    p.text = text;
    p.font = font;
    p.color = color;
    p.textBackground = background;
    return AddPlot(std::move(p));
}

int GraphModel::PlotXY(const double* xs, const double* ys, int count, int plotStyle, int color) {
    if (xs == nullptr || ys == nullptr || count < 1 || plotStyle != kPlotThinStep ||
        !ValidColor(color)) {
        return err::kBadGraphValue;
    }
    for (int i = 0; i < count; ++i) {
        if (!Finite(xs[i], ys[i])) {
            return err::kBadGraphValue;
        }
    }
    Plot p;
    p.kind = PlotKind::XYStep;
    p.xs.assign(xs, xs + count);
    p.ys.assign(ys, ys + count);
    p.x0 = xs[0], p.y0 = ys[0], p.x1 = xs[count - 1], p.y1 = ys[count - 1];
    p.color = color;
    return AddPlot(std::move(p));
}

std::size_t GraphModel::SlotOf(int handle) const {
    // Slots are in handle order (handles only grow between restarts, which happen
    // on an empty list; deleted slots keep their handle), so a binary search finds it.
    auto it = std::lower_bound(slots_.begin(), slots_.end(), handle,
                               [](const Plot& p, int h) { return p.handle < h; });
    if (it != slots_.end() && it->handle == handle && it->alive) {
        return static_cast<std::size_t>(it - slots_.begin());
    }
    return slots_.size();
}

const Plot* GraphModel::Find(int handle) const {
    if (handle <= 0) {
        return nullptr;
    }
    std::size_t i = SlotOf(handle);
    return i < slots_.size() ? &slots_[i] : nullptr;
}

void GraphModel::Compact() {
    auto first =
        std::find_if(slots_.begin(), slots_.end(), [](const Plot& p) { return !p.live(); });
    if (first == slots_.end()) {
        return;
    }
    MarkSlots(static_cast<std::size_t>(first - slots_.begin()));
    slots_.erase(std::remove_if(first, slots_.end(), [](const Plot& p) { return !p.live(); }),
                 slots_.end());
    dead_ = 0;
}

int GraphModel::DeletePlot(int handle, int drawMode) {
    if (drawMode != kDrawImmediate && drawMode != kDrawDelayed) {
        return err::kBadGraphValue;
    }
    std::size_t slot = slots_.size();
    if (handle != kAllPlots) {
        slot = handle > 0 ? SlotOf(handle) : slots_.size();
        if (slot == slots_.size()) {
            return err::kNoSuchPlot;
        }
    }
    if (drawMode == kDrawDelayed) {
        deferred_ = true;
    } else if (deferred_) {
        deferred_ = false;
        Bump();
    }
    if (handle == kAllPlots) {
        if (!slots_.empty()) {
            MarkSlots(0);
        }
        slots_.clear();
        live_ = dead_ = 0;
        if (nextHandle_ > kHandleRestart) {
            nextHandle_ = 1;
        }
        return 0;
    }
    MarkSlots(slot);
    Plot& p = slots_[slot];
    p.alive = false;
    std::string().swap(p.text);  // free text and arrays now, the slot may wait a while
    std::vector<double>().swap(p.xs);
    std::vector<double>().swap(p.ys);
    --live_;
    ++dead_;
    // Deleted slots at the end go at once: the rubber band and the highlight delete
    // the last plots made, and the list stays append-only for them.
    while (!slots_.empty() && !slots_.back().alive) {
        slots_.pop_back();
        --dead_;
    }
    if (dead_ > kCompactMin && dead_ > live_) {
        Compact();
    }
    return 0;
}

void GraphModel::Refresh() {
    deferred_ = false;
    MarkFull();
}

int GraphModel::SetAxisScalingMode(Axis axis, int mode, double min, double max) {
    if (mode == kAxisUnchanged) {
        return 0;
    }
    if (mode != kAxisManual || !Finite(min, max) || !(min < max)) {
        return err::kBadGraphValue;
    }
    AxisState& a = axis == Axis::X ? x_ : y_;
    if (a.min != min || a.max != max) {
        a.min = min;
        a.max = max;
        MarkFull();
    }
    return 0;
}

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

int GraphModel::SetAxisGainOffset(Axis axis, double gain, double offset) {
    if (!Finite(gain, offset)) {
        return err::kBadGraphValue;
    }
    AxisState& a = axis == Axis::X ? x_ : y_;
    a.gain = gain;
    a.offset = offset;
    MarkFull();
    return 0;
}

void GraphModel::SetAxisName(Axis axis, const std::string& name) {
    (axis == Axis::X ? x_ : y_).name = name;
    MarkFull();
}

double GraphModel::ClampX(double x) const {
    return std::clamp(x, x_.min, x_.max);
}
double GraphModel::ClampY(double y) const {
    return std::clamp(y, y_.min, y_.max);
}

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

void GraphModel::UserCursorInput(double x, double y) {
    if (Finite(x, y)) {
        cursor_.x = ClampX(x);
        cursor_.y = ClampY(y);
        MarkCursor();
    }
}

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
    long long lo = 0, hi = 1;
    switch (attr) {
        case kAttrGraphFillsControl:
            field = &fillsControl_;
            break;
        case kAttrGraphLabelVisible:
            field = &labelVisible_;
            break;
        case kAttrGraphFrameColor:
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
    if (value < lo || value > hi) {
        return err::kBadGraphValue;
    }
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
    return size_.Width(fillsControl_ ? 2 : kMarginLeft + kMarginRight, kDefaultPlotWidth);
}

int GraphModel::PlotAreaHeight() const {
    return size_.Height(fillsControl_ ? 2 : kMarginTop + kMarginBottom, kDefaultPlotHeight);
}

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

void GraphModel::Bump() {
    if (!deferred_) {
        ++revision_;
    }
}

bool GraphModel::HasChanges() const {
    return !deferred_ && (pendingFull_ || pendingCursor_ || pendingFirst_ != kNoSlot);
}

GraphChanges GraphModel::TakeChanges() {
    GraphChanges c;
    c.revision = revision_;
    if (deferred_) {
        return c;
    }
    c.full = pendingFull_;
    c.firstChangedSlot = pendingFull_ ? 0 : pendingFirst_;
    c.cursor = pendingCursor_;
    pendingFull_ = pendingCursor_ = false;
    pendingFirst_ = kNoSlot;
    notified_ = false;
    return c;
}

bool GraphModel::TakeNotify() {
    if (!HasChanges() || notified_) {
        return false;
    }
    notified_ = true;
    return true;
}

}  // namespace ui
