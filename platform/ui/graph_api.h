// The graph and strip-chart calls of the program, on controls of loaded panels.
//
// Results: a plot handle (> 0) from the Plot calls, otherwise 0; on failure an err::
// code (ids.h, graph.h): kInvalidPanel / kInvalidControl, kWrongKind (not a graph,
// or not a strip chart), kBadGraphValue, kNoSuchPlot, kNoSuchCursor, kInvalidAttribute.
// None of them runs a callback.
//
// Axis gain, offset and name have calls of their own (not control attributes).
// The numbered graph attributes (graph.h) and attr::kPlotAreaWidth / kPlotAreaHeight /
// kPointsPerScreen go through Set/GetCtrlAttribute.
#pragma once

#include <string>

#include "platform/ui/graph.h"

namespace ui {

// The font of PlotText for the program's texts.
inline constexpr const char* kApplicationFont = "application";

// Axis ranges; a mode of kAxisUnchanged leaves that axis as it is. On a strip chart
// only the Y axis applies (its X axis is the points per screen).
[[nodiscard]] int SetAxisRange(int panel, int control, int xMode, double xMin, double xMax,
                               int yMode, double yMin, double yMax);
[[nodiscard]] int SetAxisScalingMode(int panel, int control, Axis axis, int mode, double min,
                                     double max);
// Labels show value * gain + offset.
[[nodiscard]] int SetAxisGainOffset(int panel, int control, Axis axis, double gain, double offset);
[[nodiscard]] int GetAxisGainOffset(int panel, int control, Axis axis, double* gain,
                                    double* offset);
[[nodiscard]] int SetAxisName(int panel, int control, Axis axis, const std::string& name);
[[nodiscard]] int GetAxisName(int panel, int control, Axis axis, std::string* name);

[[nodiscard]] int PlotLine(int panel, int control, double x0, double y0, double x1, double y1,
                           int color);
[[nodiscard]] int PlotPoint(int panel, int control, double x, double y, int style, int color);
[[nodiscard]] int PlotRectangle(int panel, int control, double x0, double y0, double x1, double y1,
                                int outline, int fill);
[[nodiscard]] int PlotText(int panel, int control, double x, double y, const std::string& text,
                           const std::string& font, int color, int background);
// plotStyle kPlotThinStep; the arrays are copied.
[[nodiscard]] int PlotXY(int panel, int control, const double* xs, const double* ys, int count,
                         int plotStyle, int color);
// The pixel columns the graph's X axis falls on now (its range and plot-area width).
[[nodiscard]] int GetGraphColumns(int panel, int control, ColumnMap* columns);
// handle > 0 or kAllPlots; drawMode kDrawImmediate or kDrawDelayed (no redraw until
// RefreshGraph).
int DeleteGraphPlot(int panel, int control, int handle, int drawMode);
int RefreshGraph(int panel, int control);

// Cursor 1 in axis units.
int GetGraphCursor(int panel, int control, int cursor, double* x, double* y);
int SetGraphCursor(int panel, int control, int cursor, double x, double y);
int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value);
int GetCursorAttribute(int panel, int control, int cursor, int attribute, int* value);

// Strip chart: count values, one per trace for each point in turn (4 values = one
// point of a 4-trace chart). Traces count from 1.
int PlotStripChart(int panel, int control, const double* values, int count);
int SetTraceAttribute(int panel, int control, int trace, int attribute, int value);
int GetTraceAttribute(int panel, int control, int trace, int attribute, int* value);

// The model of a graph or strip-chart control, for the backend and the test driver;
// nullptr when the control is neither.
GraphModel* FindGraph(int panel, int control);

}  // namespace ui
