// The data of one strip chart control: its traces, a bounded history of the points
// plotted, the points per screen, the Y range and the plot-area size. Nothing here
// draws; the backend scrolls by the points added since it last drew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui/plot_area.h"

namespace ui {

// Trace attributes (SetTraceAttribute / GetTraceAttribute, traces counted from 1).
inline constexpr int kAttrTraceVisible = 5010;  // 0 hidden, 1 shown
inline constexpr int kAttrTraceColor = 5011;    // 0xRRGGBB

// Results: 0, err::kBadGraphValue (graph.h), err::kIndex (no such trace) or
// err::kInvalidAttribute.

// Points per screen: 0 or less gives this; more than the maximum is held at it,
// so the history stays bounded whatever a field holds.
inline constexpr int kDefaultPointsPerScreen = 10;
inline constexpr int kMaxPointsPerScreen = 100000;

struct TraceState {
    int color = 0;
    bool visible = true;
};

// What changed since the backend last took the record.
struct StripChanges {
    std::uint64_t revision = 0;
    bool full = false;            // traces, range, points per screen or size: redraw all
    std::uint64_t newPoints = 0;  // points appended (scroll by these and draw them)
    bool any() const { return full || newPoints > 0; }
};

class StripChartModel {
  public:
    explicit StripChartModel(int traceCount = 4);

    int traceCount() const { return static_cast<int>(traces_.size()); }

    // values holds count numbers, one per trace for each point in turn; count must be
    // a whole number of points (a multiple of the trace count).
    [[nodiscard]] int Plot(const double* values, int count);

    void SetPointsPerScreen(int n);
    int pointsPerScreen() const { return pointsPerScreen_; }

    // Fixed Y range; min < max and both finite.
    [[nodiscard]] int SetYRange(double min, double max);
    double yMin() const { return yMin_; }
    double yMax() const { return yMax_; }

    // trace from 1. A hidden trace keeps collecting its points and stays hidden until
    // made visible again.
    [[nodiscard]] int SetTraceAttribute(int trace, int attr, long long value);
    [[nodiscard]] int GetTraceAttribute(int trace, int attr, long long* value) const;
    const TraceState& trace(int index0) const { return traces_[static_cast<std::size_t>(index0)]; }

    // Plot-area size: the backend's measured one, else from the control size.
    void SetControlSize(int width, int height);
    void SetPlotAreaSize(int width, int height);
    int PlotAreaWidth() const;
    int PlotAreaHeight() const;

    // History, oldest first: at most capacity() points; each point holds one value
    // per trace.
    std::size_t size() const { return count_; }
    std::size_t capacity() const { return capacity_; }
    double Value(std::size_t point, int trace0) const;
    std::uint64_t totalPoints() const { return total_; }

    bool HasChanges() const { return pendingFull_ || pendingNew_ > 0; }
    StripChanges TakeChanges();
    // True once per batch of changes (see GraphModel::TakeNotify).
    bool TakeNotify();
    std::uint64_t revision() const { return revision_; }

  private:
    void Resize(std::size_t capacity);
    void MarkFull();

    std::vector<TraceState> traces_;
    int pointsPerScreen_ = kDefaultPointsPerScreen;
    double yMin_ = 0.0, yMax_ = 100.0;

    // Ring buffer of capacity_ points, traces_.size() values each.
    std::vector<double> ring_;
    std::size_t capacity_ = 0, head_ = 0, count_ = 0;
    std::uint64_t total_ = 0;

    PlotAreaSize size_;

    bool pendingFull_ = false;
    std::uint64_t pendingNew_ = 0;
    std::uint64_t revision_ = 0;
    bool notified_ = false;
};

}  // namespace ui
