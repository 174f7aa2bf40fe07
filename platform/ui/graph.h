// The data of one graph control: plots, axes, cursor 1, the numbered graph
// attributes and the plot-area size. Nothing here draws; the window backend reads
// the model and its change record and paints.
//
// Plot handles are positive and grow within a graph, so a handle kept from before a
// full redraw can never hit a plot made since (delete-all does not restart them; only
// after 2^30 handles does a delete-all start again at 1).
//
// Plots are kept in records (slots) in the order they were made (= drawing order).
// Lines, points and step plots of one colour made one after another within one batch
// of changes share a record, a run: the drawing side draws a run as one polyline of
// one colour (the order inside one colour changes no pixel), and a curve of thousands
// of lines costs one record. A plot made after the drawing side took the changes
// starts a record of its own, so the records it cached stay as they were. Find and
// Plots give the plots one by one, as the program made them.
//
// A slot index is stable until the slot list is compacted; the change record names the
// first slot that changed, so a backend that cached the picture of slots [0, k) can
// keep it as long as the first changed slot is >= k (rubber band, highlight: a few
// plots deleted and made at the end of a big redraw).
//
// How the drawing side reads it: on kControlChanged for a graph (sent once per batch,
// see TakeNotify) it calls TakeChanges() when it paints.
// - full: axes, labels, attributes or size changed: draw everything anew.
// - firstChangedSlot < k (its cached prefix): redraw from the cache it holds below
//   that slot, or from scratch; >= k: paint the cached picture of [0, k) and draw the
//   live slots from k on top. kNoSlot: the plots are as they were.
// - cursor only: repaint the cursor overlay.
// A delayed delete reports nothing until Refresh (RefreshGraph), which reports full.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ids.h"
#include "platform/ui/plot_area.h"
#include "platform/ui/stripchart.h"

namespace ui {

// 0xRRGGBB colours; this one draws nothing.
inline constexpr int kTransparent = color::kTransparent;

// Results of the graph calls besides those of ids.h (0 = done; plot calls return a
// handle > 0 instead).
namespace err {
inline constexpr int kBadGraphValue = -101;  // value, colour or count out of range
inline constexpr int kNoSuchPlot = -102;     // handle never made or already deleted
inline constexpr int kNoSuchCursor = -103;   // only cursor 1 exists
inline constexpr int kOutOfHandles = -104;   // 2^31 plots without a delete-all
}  // namespace err

// Axis scaling modes. Manual sets the range; "unchanged" leaves that axis alone.
inline constexpr int kAxisManual = 0;
inline constexpr int kAxisUnchanged = -1;

// DeleteGraphPlot: immediate redraw, or no redraw until RefreshGraph.
inline constexpr int kDrawImmediate = 1;
inline constexpr int kDrawDelayed = 2;
inline constexpr int kAllPlots = -1;

// Point style 1: a solid square (the only style the program uses; the backend
// draws any other value the same way).
inline constexpr int kPointSolidSquare = 1;
// The one XY plot style: thin line, no point markers, each value held until the
// next point's X, then a vertical step.
inline constexpr int kPlotThinStep = 1;

// Numbered graph attributes (Set/GetCtrlAttribute on a graph control). Every one is
// stored and readable; what it means to the drawing:
inline constexpr int kAttrGraphFillsControl = 620;         // 1: plot area is the whole control,
                                                           // no room kept for axes and label
inline constexpr int kAttrGraphLabelVisible = 660;         // 0: control label not drawn
inline constexpr int kAttrGraphFrameColor = 1081;          // colour around the plot area (also the
                                                           // face colour a scroll bar takes)
inline constexpr int kAttrGraphXGrid = 1087;               // 0: no vertical grid lines
inline constexpr int kAttrGraphYGrid = 1088;               // 0: no horizontal grid lines
inline constexpr int kAttrGraphYFixedPrecision = 1090;     // 1: Y labels with 1098 decimals
inline constexpr int kAttrGraphPlotBorder = 1094;          // 0: no frame line round the plot area
inline constexpr int kAttrGraphYPrecision = 1098;          // Y label decimals (0..15) when 1090 = 1
inline constexpr int kAttrGraphXAxisStyle = 1101;          // 0 labelled, 1 ticks only, 2 no X axis
inline constexpr int kAttrGraphYAxisVisible = 1102;        // 0: no Y axis, ticks or labels
inline constexpr int kAttrGraphCursorFollowsPress = 1140;  // 1: a press anywhere in the plot
                                                           // area places cursor 1 and a drag
                                                           // moves it (our only cursor mode)
inline constexpr int kAttrGraphTakesFocus = 1146;          // 1: takes keyboard focus, reports keys
inline constexpr int kAttrGraphYInverted = 1147;           // 1: Y grows downwards; 0: upwards

// Cursor attributes (Set/GetCursorAttribute, cursor 1).
inline constexpr int kAttrCursorPointStyle = 1201;  // marker at the cursor; 24: none
inline constexpr int kAttrCursorMode = 1202;        // stored; 3 = free (our cursors always
                                                    // move freely with the mouse)
inline constexpr int kAttrCursorColor = 1203;       // crosshair colour; kTransparent: invisible

enum class PlotKind { Line, Point, Rectangle, Text, XYStep };
enum class Axis { X, Y };

// One plot as the program made it.
struct Plot {
    int handle = 0;
    PlotKind kind = PlotKind::Line;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // line ends, point, rectangle corners, text anchor
    int color = 0;                          // line, point, outline or text colour
    int fillColor = kTransparent;           // rectangle fill
    int style = kPointSolidSquare;          // point style
    int textBackground = kTransparent;
    std::string text, font;
    std::vector<double> xs, ys;  // step plot
};

// A point of a line, point plot or step plot in axis units.
struct PlotVertex {
    double x = 0, y = 0;
};

// One plot of a run: its vertices in the graph's vertex list (a line 2, a point 1, a
// step plot its points).
struct PlotPiece {
    std::uint32_t vertex = 0;
    std::uint32_t count = 0;
    int style = kPointSolidSquare;  // point style
    PlotKind kind = PlotKind::Line;
    bool alive = true;
};

// A slot: one rectangle or text, or a run of lines, points and step plots of one
// colour (pieces pieceBegin .. pieceEnd of the graph's piece list, handles handle ..
// handle + plots - 1, deleted ones among them skipped).
struct PlotRecord {
    int handle = 0;                  // of its first plot
    int plots = 1;                   // plots it was made of
    int live = 1;                    // of those not deleted; 0: deleted, waiting to be squeezed out
    bool run = true;                 // lines, points and step plots
    PlotKind kind = PlotKind::Line;  // Rectangle or Text; a run: the kind of its first plot
    int color = 0;                   // line, point, outline or text colour
    int fillColor = kTransparent;    // rectangle fill
    int textBackground = kTransparent;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // rectangle corners, text anchor
    std::uint32_t pieceBegin = 0, pieceEnd = 0;
    std::uint32_t vertexBegin = 0;  // its first vertex (the pieces' vertices follow in order)
    std::uint32_t text = 0;         // index of its text (Text); texts of later records follow
    bool alive() const { return live > 0; }
};

struct PlotLabel {
    std::string text, font;
};

// std::round for the values of pixel arithmetic (|v| <= 1e6) as a whole number, without
// the call into the maths library or a branch on the fraction, which a redraw of
// thousands of points would pay for each.
inline int RoundPixel(double v) {
    const int t = static_cast<int>(v);  // towards zero
    const double f = v - t;             // exact
    return t + static_cast<int>(f >= 0.5) - static_cast<int>(f <= -0.5);
}

// How the drawing side puts X values on the plot area's pixel columns (0 = its left
// edge): the column of x is (x - min) (width - 1) / (max - min), rounded. A caller that
// has more points than a column can show thins them by this and draws the same pixels
// (GetGraphColumns in graph_api.h).
struct ColumnMap {
    double min = 0.0;
    double scale = 1.0;  // columns per X unit
    int width = 1;       // columns of the plot area
    ColumnMap() = default;
    ColumnMap(double xMin, double xMax, int columns)
        : min(xMin), scale((columns - 1) / (xMax - xMin)), width(columns) {}
    int Column(double x) const { return RoundPixel(std::clamp((x - min) * scale, -1e6, 1e6)); }
};

// Whether graphs merge plots into runs (on by default). Off, every plot made from then
// on has a record of its own: the picture test's comparison.
void SetPlotRunsEnabled(bool on);
bool PlotRunsEnabled();

struct AxisState {
    double min = 0.0, max = 10.0;
    double gain = 1.0, offset = 0.0;  // labels show value * gain + offset
    std::string name;
};

struct CursorState {
    double x = 0.0, y = 0.0;
    int pointStyle = 0;  // crosshair without marker
    int mode = 3;
    int color = 0xFFFF00;
};

// What changed since the backend last took the record.
inline constexpr std::size_t kNoSlot = SIZE_MAX;
struct GraphChanges {
    std::uint64_t revision = 0;  // bumps with every reported change
    bool full = false;           // axes, attributes or size changed: redraw everything
    // First slot whose plot was made or deleted, or whose slot moved (compaction);
    // kNoSlot when no plot changed, 0 with full. Slots below it look as they did.
    std::size_t firstChangedSlot = kNoSlot;
    bool cursor = false;  // cursor moved or restyled (overlay only)
    bool any() const { return full || cursor || firstChangedSlot != kNoSlot; }
};

// The model behind a graph control; a strip-chart control has one too, holding its
// StripChartModel (strip() is null on graphs).
struct GraphModel {
  public:
    GraphModel();
    ~GraphModel();
    GraphModel(const GraphModel&) = delete;
    GraphModel& operator=(const GraphModel&) = delete;

    StripChartModel* strip() { return strip_.get(); }
    const StripChartModel* strip() const { return strip_.get(); }
    void MakeStripChart(int traceCount);

    // Plots. Each returns its new handle (> 0) or a negative result.
    [[nodiscard]] int PlotLine(double x0, double y0, double x1, double y1, int color);
    [[nodiscard]] int PlotPoint(double x, double y, int style, int color);
    [[nodiscard]] int PlotRectangle(double x0, double y0, double x1, double y1, int outline,
                                    int fill);
    [[nodiscard]] int PlotText(double x, double y, const std::string& text, const std::string& font,
                               int color, int background);
    // The arrays are copied.
    [[nodiscard]] int PlotXY(const double* xs, const double* ys, int count, int plotStyle,
                             int color);

    // handle or kAllPlots; drawMode kDrawImmediate or kDrawDelayed.
    [[nodiscard]] int DeletePlot(int handle, int drawMode);
    void Refresh();

    // Axes. mode kAxisManual (range checked: finite, min < max) or kAxisUnchanged.
    [[nodiscard]] int SetAxisRange(int xMode, double xMin, double xMax, int yMode, double yMin,
                                   double yMax);
    [[nodiscard]] int SetAxisScalingMode(Axis axis, int mode, double min, double max);
    [[nodiscard]] int SetAxisGainOffset(Axis axis, double gain, double offset);
    void SetAxisName(Axis axis, const std::string& name);
    const AxisState& axis(Axis a) const { return a == Axis::X ? x_ : y_; }
    // The number an axis label shows for a plotted value.
    double LabelValue(Axis a, double v) const { return v * axis(a).gain + axis(a).offset; }

    // Cursor 1, in axis units; positions are held within the axis ranges.
    [[nodiscard]] int SetCursor(int cursor, double x, double y);
    [[nodiscard]] int GetCursor(int cursor, double* x, double* y) const;
    [[nodiscard]] int SetCursorAttribute(int cursor, int attr, long long value);
    [[nodiscard]] int GetCursorAttribute(int cursor, int attr, long long* value) const;
    const CursorState& cursor() const { return cursor_; }

    // The user placed or dragged cursor 1, in axis units (PixelToAxis converts); held
    // within the axis ranges. The core dispatches the events (value changed on the
    // press and each drag step, commit on the release); the model only moves.
    void UserCursorInput(double x, double y);
    // Pixel (0,0 = top left of the plot area) to axis units, honouring 1147.
    void PixelToAxis(double px, double py, double* x, double* y) const;

    // Numbered graph attributes (see the constants above).
    static bool IsGraphAttribute(int attr);
    [[nodiscard]] int SetAttribute(int attr, long long value);
    [[nodiscard]] int GetAttribute(int attr, long long* value) const;

    // Plot-area size in pixels. The backend sets the real one from its layout; until
    // then it follows the control size (headless), or a size a test set.
    void SetControlSize(int width, int height);
    void SetPlotAreaSize(int width, int height);
    int PlotAreaWidth() const;
    int PlotAreaHeight() const;
    // The X axis on the plot area's columns.
    ColumnMap Columns() const { return ColumnMap(x_.min, x_.max, PlotAreaWidth()); }

    // Reading the plots: records in drawing order (skip those that are not alive());
    // a run's pieces and their vertices.
    const std::vector<PlotRecord>& slots() const { return slots_; }
    const std::vector<PlotPiece>& pieces() const { return pieces_; }
    const std::vector<PlotVertex>& vertices() const { return vertices_; }
    const PlotLabel& label(const PlotRecord& r) const { return texts_[r.text]; }
    std::size_t PlotCount() const { return live_; }
    // The plots one by one, in drawing order; the one of a handle.
    std::vector<Plot> Plots() const;
    std::optional<Plot> Find(int handle) const;

    // The change record. While a delayed delete waits for Refresh nothing is reported.
    bool HasChanges() const;
    GraphChanges TakeChanges();
    // True once per batch of changes: the first change after a TakeChanges, so the
    // drawing side hears of a graph once however many plots a redraw makes.
    bool TakeNotify();
    std::uint64_t revision() const { return revision_; }

  private:
    int AddShape(PlotRecord&& r);
    // A line, point or step plot whose vertices the caller put at the end of the
    // vertex list from `vertex` on: joins the last record when that is a run of the
    // colour made in this batch, else starts one.
    int AddPiece(PlotKind kind, int color, int style, std::size_t vertex);
    Plot PlotOf(const PlotRecord& r, std::size_t piece) const;
    // The slot whose record holds the handle (slots_.size() when none) and its piece.
    std::size_t SlotOf(int handle, std::size_t* piece) const;
    void DropTail();
    void Compact();
    void MarkSlots(std::size_t first);
    void MarkFull();
    void MarkCursor();
    void Bump();
    double ClampX(double x) const;
    double ClampY(double y) const;

    std::vector<PlotRecord> slots_;
    std::vector<PlotPiece> pieces_;
    std::vector<PlotVertex> vertices_;
    std::vector<PlotLabel> texts_;
    std::size_t live_ = 0;       // live plots
    std::size_t deadSlots_ = 0;  // deleted records not yet squeezed out
    std::size_t runFloor_ = 0;   // records below it were drawn already: no plot joins them
    int nextHandle_ = 1;

    AxisState x_, y_;
    CursorState cursor_;
    std::unique_ptr<StripChartModel> strip_;

    // Attribute values, defaults of a normal labelled graph.
    int fillsControl_ = 0, labelVisible_ = 1, frameColor_ = 0xC0C0C0, xGrid_ = 1, yGrid_ = 1;
    int yFixedPrecision_ = 0, plotBorder_ = 1, yPrecision_ = 2, xAxisStyle_ = 0;
    int yAxisVisible_ = 1, cursorFollowsPress_ = 1, takesFocus_ = 1, yInverted_ = 0;

    PlotAreaSize size_;

    // Pending change record.
    bool deferred_ = false;
    bool pendingFull_ = false;
    bool pendingCursor_ = false;
    std::size_t pendingFirst_ = SIZE_MAX;
    std::uint64_t revision_ = 0;
    bool notified_ = false;
};

}  // namespace ui
