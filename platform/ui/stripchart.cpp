/*
 * Holds the data behind one strip chart: each trace's colour and visibility, a ring buffer of
 * recent points, the points per screen, the Y range and the plot-area size. Plot appends points to
 * the ring, dropping the oldest once it is full, and counts them as new. Setters that change how
 * the whole chart looks call MarkFull instead. The ring is sized from the points per screen, and
 * Resize rebuilds it while keeping the newest points. The backend calls TakeNotify to learn once
 * that changes are waiting, then TakeChanges to read the record and clear it.
 */
#include "platform/ui/stripchart.h"

#include "platform/ui/graph.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

// The history holds one screen and a little more, so a backend that scrolls by a
// few points still finds the point left of the screen edge to draw from.
std::size_t CapacityFor(int pointsPerScreen) {
    // Example: 200 points per screen give 200 + 25 + 16 = 241 slots, and the default of 10 gives
    // 10 + 1 + 16 = 27.
    auto n = static_cast<std::size_t>(pointsPerScreen);
    return n + n / 8 + 16;
}

// Without a measured plot area, these are taken from the control size: a control 500 wide leaves
// 500 - 50 - 10 = 440.
constexpr int kMarginLeft = 50, kMarginRight = 10, kMarginTop = 10, kMarginBottom = 30;
constexpr int kDefaultPlotWidth = 400, kDefaultPlotHeight = 200;
// Red, green, a light blue (pure blue hardly reads on the black plot area), yellow.
constexpr int kDefaultColors[] = {0xFF0000, 0x00FF00, 0x3C8CFF, 0xFFFF00};

}  // namespace

StripChartModel::StripChartModel(int traceCount) {
    // There is at least one trace, so Plot's division and modulo by the trace count never see
    // zero.
    traces_.resize(static_cast<std::size_t>(std::max(traceCount, 1)));
    for (std::size_t i = 0; i < traces_.size(); ++i) {
        // Colours repeat every four traces, so trace 5 is red again.
        traces_[i].color = kDefaultColors[i % 4];
    }
    // This must run here: capacity_ starts at 0, and Plot and Value take the slot modulo
    // capacity_.
    Resize(CapacityFor(pointsPerScreen_));
}

void StripChartModel::Resize(std::size_t capacity) {
    // Keep the newest points that fit.
    std::size_t keep = std::min(count_, capacity);
    std::size_t t = traces_.size();
    std::vector<double> ring(capacity * t);
    for (std::size_t i = 0; i < keep; ++i) {
        // The max only guards the first call, where capacity_ is still 0; count_ is 0 then too, so
        // the loop does not run.
        std::size_t from = (head_ + (count_ - keep) + i) % std::max(capacity_, std::size_t{1});
        std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(from * t), t,
                    ring.begin() + static_cast<std::ptrdiff_t>(i * t));
    }
    ring_ = std::move(ring);
    capacity_ = capacity;
    head_ = 0;
    count_ = keep;
}

int StripChartModel::Plot(const double* values, int count) {
    std::size_t t = traces_.size();
    // A partial point is refused before anything changes: 3 values with 4 traces return
    // kBadGraphValue, and the history, counters and revision stay as they were.
    if (values == nullptr || count <= 0 || static_cast<std::size_t>(count) % t != 0) {
        return err::kBadGraphValue;
    }
    std::size_t points = static_cast<std::size_t>(count) / t;
    for (std::size_t p = 0; p < points; ++p) {
        // This is the slot after the newest point. When the ring is full, it is the oldest point's
        // slot, which is overwritten while head_ moves on.
        std::size_t slot = (head_ + count_) % capacity_;
        if (count_ == capacity_) {
            head_ = (head_ + 1) % capacity_;  // oldest point dropped
        } else {
            ++count_;
        }
        for (std::size_t k = 0; k < t; ++k) {
            ring_[slot * t + k] = values[p * t + k];  // non-finite: a gap when drawn
        }
    }
    // total_ counts every point ever plotted, even those dropped from the ring. pendingNew_ counts
    // only those since the last TakeChanges.
    total_ += points;
    pendingNew_ += points;
    ++revision_;
    return 0;
}

void StripChartModel::SetPointsPerScreen(int n) {
    // Zero or less falls back to 10, and anything above 100000 is held at 100000, so CapacityFor
    // stays bounded.
    if (n <= 0) {
        n = kDefaultPointsPerScreen;
    }
    n = std::min(n, kMaxPointsPerScreen);
    // An unchanged value neither rebuilds the ring nor forces a full redraw.
    if (n == pointsPerScreen_) {
        return;
    }
    pointsPerScreen_ = n;
    Resize(CapacityFor(n));
    MarkFull();
}

int StripChartModel::SetYRange(double min, double max) {
    // Both bounds must be finite and min strictly below max: 10,10 is refused and leaves the old
    // range.
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max)) {
        return err::kBadGraphValue;
    }
    if (min != yMin_ || max != yMax_) {
        yMin_ = min;
        yMax_ = max;
        MarkFull();
    }
    return 0;
}

int StripChartModel::SetTraceAttribute(int trace, int attr, long long value) {
    if (trace < 1 || trace > traceCount()) {
        return err::kIndex;
    }
    TraceState& tr = traces_[static_cast<std::size_t>(trace - 1)];
    switch (attr) {
        case kAttrTraceVisible:
            // Only 0 and 1 are accepted; any other value is refused without touching the trace.
            if (value != 0 && value != 1) {
                return err::kBadGraphValue;
            }
            if (tr.visible != (value == 1)) {
                tr.visible = value == 1;
                MarkFull();
            }
            return 0;
        case kAttrTraceColor:
            // Only values that fit in 0xRRGGBB are taken.
            if (value < 0 || value > 0xFFFFFF) {
                return err::kBadGraphValue;
            }
            if (tr.color != static_cast<int>(value)) {
                tr.color = static_cast<int>(value);
                MarkFull();
            }
            return 0;
        default:
            return err::kInvalidAttribute;
    }
}

int StripChartModel::GetTraceAttribute(int trace, int attr, long long* value) const {
    if (trace < 1 || trace > traceCount()) {
        return err::kIndex;
    }
    const TraceState& tr = traces_[static_cast<std::size_t>(trace - 1)];
    long long v = 0;
    switch (attr) {
        case kAttrTraceVisible:
            v = tr.visible ? 1 : 0;
            break;
        case kAttrTraceColor:
            v = tr.color;
            break;
        default:
            return err::kInvalidAttribute;
    }
    if (value != nullptr) {
        *value = v;
    }
    return 0;
}

void StripChartModel::SetControlSize(int width, int height) {
    // PlotAreaSize reports whether the size took a new value, and only a real change asks for a
    // full redraw.
    if (size_.SetControlSize(width, height)) {
        MarkFull();
    }
}

void StripChartModel::SetPlotAreaSize(int width, int height) {
    if (size_.SetPlotAreaSize(width, height)) {
        MarkFull();
    }
}

int StripChartModel::PlotAreaWidth() const {
    // The margins are passed as totals, 60 across and 40 down, with 400 and 200 as the fallback
    // sizes.
    return size_.Width(kMarginLeft + kMarginRight, kDefaultPlotWidth);
}

int StripChartModel::PlotAreaHeight() const {
    return size_.Height(kMarginTop + kMarginBottom, kDefaultPlotHeight);
}

double StripChartModel::Value(std::size_t point, int trace0) const {
    // Point 0 is the oldest. A point or trace out of range reads as 0.0 instead of failing.
    if (point >= count_ || trace0 < 0 || trace0 >= traceCount()) {
        return 0.0;
    }
    std::size_t slot = (head_ + point) % capacity_;
    return ring_[slot * traces_.size() + static_cast<std::size_t>(trace0)];
}

void StripChartModel::MarkFull() {
    // Each change bumps the revision, so a backend can tell that two records differ.
    pendingFull_ = true;
    ++revision_;
}

// Reading the record clears it and resets notified_, so the next change will be signalled again.
StripChanges StripChartModel::TakeChanges() {
    StripChanges c;
    c.revision = revision_;
    c.full = pendingFull_;
    c.newPoints = pendingNew_;
    pendingFull_ = false;
    pendingNew_ = 0;
    notified_ = false;
    return c;
}

bool StripChartModel::TakeNotify() {
    // This returns true only on the first call after changes arrive. It stays false until
    // TakeChanges clears the record.
    if (!HasChanges() || notified_) {
        return false;
    }
    notified_ = true;
    return true;
}

}  // namespace ui
