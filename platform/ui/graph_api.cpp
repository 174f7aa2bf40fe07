/*
 * Connects the program's panel-and-control graph calls and the core's control hooks to the
 * GraphModel or StripChartModel held by a control. Each program call logs itself through ApiCall,
 * finds the model through a one-entry cache, and checks that the control is the right kind. It
 * then calls the model and passes the model's result back unchanged. After a call that may change
 * something, Done asks the model's TakeNotify, so MarkControlChanged fires only once per batch
 * until the drawing side takes the changes. The hooks at the top create the model, read and write
 * the numbered attributes, feed user cursor moves and follow control resizes.
 */
#include "platform/ui/graph_api.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <variant>

#include "platform/ui/internal.h"
#include "platform/ui/model.h"

namespace ui {

using detail::ApiCall;

// ---- Hooks the model calls -----------------------------------------------------------

namespace {
// The graph of the last lookup: a redraw makes thousands of plot calls on one graph.
// Forgotten when any graph model goes, so it never names a discarded control's.
struct LastGraph {
    // Panel and control numbers of the cached lookup; graph is null when nothing is cached.
    int panel = 0, control = 0;
    GraphModel* graph = nullptr;
} gLast;
}  // namespace

// Any model being deleted clears the cache, even another graph's. The next lookup then searches
// again and never returns a freed model for panel and control numbers that may be reused.
void GraphModelDeleter::operator()(GraphModel* graph) const noexcept {
    gLast = {};
    delete graph;
}

namespace {

// The trace count every strip-chart control is created with.
constexpr int kStripChartTraces = 4;

// Accepts an int, or a double that is finite, whole and below 1e15 in magnitude: 3.0 gives 3,
// while 3.5, NaN and 1e16 are refused. Any other alternative of the value is refused.
bool IntOf(const AttrValue& value, long long* out) {
    if (const int* i = std::get_if<int>(&value)) {
        *out = *i;
        return true;
    }
    if (const double* d = std::get_if<double>(&value)) {
        if (std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) < 1e15) {
            *out = static_cast<long long>(*d);
            return true;
        }
    }
    return false;
}

}  // namespace

// A strip chart's own model is sized from the control as well, and the plot area follows the
// control size until the backend sets it.
GraphModelPtr NewGraphModel(Control& control) {
    GraphModelPtr g(new GraphModel);
    if (control.kind == ControlKind::kStripChart) {
        g->MakeStripChart(kStripChartTraces);
        g->strip()->SetControlSize(control.width, control.height);
    }
    g->SetControlSize(control.width, control.height);
    return g;
}

// Returns false when the attribute is not one handled here, so the caller handles it; true means
// *result holds the outcome.
bool GraphSetAttribute(Control& control, int attribute, const AttrValue& value, int* result) {
    GraphModel* g = control.graph.get();
    if (g == nullptr) {
        return false;
    }
    long long v = 0;
    bool isInt = IntOf(value, &v);
    if (StripChartModel* s = g->strip()) {
        if (attribute == attr::kPointsPerScreen) {
            if (!isInt) {
                *result = err::kWrongType;
                return true;
            }
            // Out-of-range values are clamped rather than refused: 5e9 becomes INT_MAX.
            s->SetPointsPerScreen(static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)));
            if (s->TakeNotify()) {
                MarkControlChanged(control.panel, control.id);
            }
            *result = 0;
            return true;
        }
    } else if (GraphModel::IsGraphAttribute(attribute)) {
        // A refused value leaves the attribute as it was.
        *result = isInt ? g->SetAttribute(attribute, v) : err::kWrongType;
        // Only an accepted value can start a notification.
        if (*result == 0 && g->TakeNotify()) {
            MarkControlChanged(control.panel, control.id);
        }
        return true;
    }
    // Both kinds of control reach this check, so the plot-area size is read-only on both.
    if (attribute == attr::kPlotAreaWidth || attribute == attr::kPlotAreaHeight) {
        *result = err::kInvalidAttribute;  // read only: the layout decides
        return true;
    }
    return false;
}

// Returns false for attributes not held by the model, leaving *value untouched.
bool GraphGetAttribute(const Control& control, int attribute, AttrValue* value) {
    const GraphModel* g = control.graph.get();
    if (g == nullptr) {
        return false;
    }
    const StripChartModel* s = g->strip();
    switch (attribute) {
        case attr::kPlotAreaWidth:
            *value = s != nullptr ? s->PlotAreaWidth() : g->PlotAreaWidth();
            return true;
        case attr::kPlotAreaHeight:
            *value = s != nullptr ? s->PlotAreaHeight() : g->PlotAreaHeight();
            return true;
        case attr::kPointsPerScreen:
            if (s == nullptr) {
                return false;
            }
            *value = s->pointsPerScreen();
            return true;
        default:
            break;
    }
    long long v = 0;
    // Strip charts expose none of the numbered graph attributes; a graph's value is narrowed to
    // int.
    if (s == nullptr && g->GetAttribute(attribute, &v) == 0) {
        *value = static_cast<int>(v);
        return true;
    }
    return false;
}

void GraphCursorInput(Control& control, double x, double y) {
    GraphModel* g = control.graph.get();
    // Strip charts have no cursor, so input for them is dropped.
    if (g == nullptr || g->strip() != nullptr) {
        return;
    }
    g->UserCursorInput(x, y);
    if (g->TakeNotify()) {
        MarkControlChanged(control.panel, control.id);
    }
}

// Both sizes follow the control, which resets each plot area to the control size until the backend
// lays it out again.
void GraphControlResized(Control& control) {
    GraphModel* g = control.graph.get();
    if (g == nullptr) {
        return;
    }
    g->SetControlSize(control.width, control.height);
    if (StripChartModel* s = g->strip()) {
        s->SetControlSize(control.width, control.height);
    }
    // The control itself changed; the core tells the drawing side of that.
    (void)g->TakeNotify();
}

// ---- The program's calls ----------------------------------------------------------

namespace {

// Finds the control's model; *error says why there is none.
GraphModel* Lookup(int panel, int control, int* error) {
    // A hit skips FindControl; the many plot calls of a redraw on one graph take this path.
    if (gLast.graph != nullptr && gLast.panel == panel && gLast.control == control) {
        return gLast.graph;
    }
    Control* c = FindControl(panel, control);
    if (c == nullptr) {
        *error = FindPanel(panel) == nullptr ? err::kInvalidPanel : err::kInvalidControl;
        return nullptr;
    }
    // The control exists but holds no graph model, such as a button.
    if (c->graph == nullptr) {
        *error = err::kWrongKind;
        return nullptr;
    }
    // Only successful lookups are cached, so errors are always found afresh.
    gLast = {panel, control, c->graph.get()};
    return c->graph.get();
}

// Refuses strip charts, which share the lookup but not the graph calls.
GraphModel* LookupGraph(int panel, int control, int* error) {
    GraphModel* g = Lookup(panel, control, error);
    if (g != nullptr && g->strip() != nullptr) {
        *error = err::kWrongKind;
        return nullptr;
    }
    return g;
}

// Refuses plain graphs; on success it returns the strip model rather than the GraphModel that
// holds it.
StripChartModel* LookupStrip(int panel, int control, int* error) {
    GraphModel* g = Lookup(panel, control, error);
    if (g != nullptr && g->strip() == nullptr) {
        *error = err::kWrongKind;
        return nullptr;
    }
    return g != nullptr ? g->strip() : nullptr;
}

// A model's attribute, read as long long, handed on as the int callers take.
template <class Read>
int AsInt(int* value, Read read) {
    // With a null value the read still runs and its result is returned; a successful value is
    // narrowed to int.
    long long v = 0;
    int r = read(&v);
    if (r == 0 && value != nullptr) {
        *value = static_cast<int>(v);
    }
    return r;
}

// Tells the drawing side when the model has something new to show (once until the
// drawing side takes the changes).
// Model: GraphModel or StripChartModel.
template <class Model>
int Done(int panel, int control, Model& model, int result) {
    // The result passes through unchanged, whether it is a handle, 0 or an error. Whether to
    // notify depends only on TakeNotify.
    if (model.TakeNotify()) {
        MarkControlChanged(panel, control);
    }
    return result;
}

}  // namespace

// Finds strip charts too, and the reason for a failure is dropped.
GraphModel* FindGraph(int panel, int control) {
    int error = 0;
    return Lookup(panel, control, &error);
}

int SetAxisRange(int panel, int control, int xMode, double xMin, double xMax, int yMode,
                 double yMin, double yMax) {
    ApiCall call("SetAxisRange", panel, control, xMode, xMin, xMax, yMode, yMin, yMax);
    int error = 0;
    GraphModel* g = Lookup(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // A strip chart has only a Y range: the X arguments are ignored. Y unchanged returns 0 with
    // nothing done, and any mode other than manual is refused.
    if (StripChartModel* s = g->strip()) {
        if (yMode == kAxisUnchanged) {
            return call(0);
        }
        if (yMode != kAxisManual) {
            return call(err::kBadGraphValue);
        }
        return call(Done(panel, control, *s, s->SetYRange(yMin, yMax)));
    }
    return call(Done(panel, control, *g, g->SetAxisRange(xMode, xMin, xMax, yMode, yMin, yMax)));
}

// Sends the request through SetAxisRange with the other axis unchanged. On a strip chart an X-axis
// request therefore returns 0 and changes nothing.
int SetAxisScalingMode(int panel, int control, Axis axis, int mode, double min, double max) {
    ApiCall call("SetAxisScalingMode", panel, control, axis, mode, min, max);
    if (axis == Axis::X) {
        return call(SetAxisRange(panel, control, mode, min, max, kAxisUnchanged, 0, 0));
    }
    return call(SetAxisRange(panel, control, kAxisUnchanged, 0, 0, mode, min, max));
}

int SetAxisGainOffset(int panel, int control, Axis axis, double gain, double offset) {
    ApiCall call("SetAxisGainOffset", panel, control, axis, gain, offset);
    int error = 0;
    // Gain and offset exist only on plain graphs; strip charts get kWrongKind.
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    return call(Done(panel, control, *g, g->SetAxisGainOffset(axis, gain, offset)));
}

int GetAxisGainOffset(int panel, int control, Axis axis, double* gain, double* offset) {
    ApiCall call("GetAxisGainOffset", panel, control, axis, gain, offset);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // Null out pointers are skipped, so a caller may ask for only one of the two values.
    if (gain != nullptr) {
        *gain = g->axis(axis).gain;
    }
    if (offset != nullptr) {
        *offset = g->axis(axis).offset;
    }
    return call(0);
}

int SetAxisName(int panel, int control, Axis axis, const std::string& name) {
    ApiCall call("SetAxisName", panel, control, axis, name);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // Setting a name has no failure case, so Done is given 0.
    g->SetAxisName(axis, name);
    return call(Done(panel, control, *g, 0));
}

int GetAxisName(int panel, int control, Axis axis, std::string* name) {
    ApiCall call("GetAxisName", panel, control, axis, name);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    if (name != nullptr) {
        *name = g->axis(axis).name;
    }
    return call(0);
}

int PlotLine(int panel, int control, double x0, double y0, double x1, double y1, int color) {
    ApiCall call("PlotLine", panel, control, x0, y0, x1, y1, color);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // On success the new handle (> 0) is returned through call; a negative result means no plot
    // was made.
    return call(Done(panel, control, *g, g->PlotLine(x0, y0, x1, y1, color)));
}

int PlotPoint(int panel, int control, double x, double y, int style, int color) {
    ApiCall call("PlotPoint", panel, control, x, y, style, color);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    return call(Done(panel, control, *g, g->PlotPoint(x, y, style, color)));
}

int PlotRectangle(int panel, int control, double x0, double y0, double x1, double y1, int outline,
                  int fill) {
    ApiCall call("PlotRectangle", panel, control, x0, y0, x1, y1, outline, fill);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    return call(Done(panel, control, *g, g->PlotRectangle(x0, y0, x1, y1, outline, fill)));
}

int PlotText(int panel, int control, double x, double y, const std::string& text,
             const std::string& font, int color, int background) {
    ApiCall call("PlotText", panel, control, x, y, text, font, color, background);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    return call(Done(panel, control, *g, g->PlotText(x, y, text, font, color, background)));
}

int PlotXY(int panel, int control, const double* xs, const double* ys, int count, int plotStyle,
           int color) {
    ApiCall call("PlotXY", panel, control, xs, ys, count, plotStyle, color);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    return call(Done(panel, control, *g, g->PlotXY(xs, ys, count, plotStyle, color)));
}

int GetGraphColumns(int panel, int control, ColumnMap* columns) {
    ApiCall call("GetGraphColumns", panel, control, columns);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // The map is a copy: it goes stale after the X range or the plot-area size changes.
    if (columns != nullptr) {
        *columns = g->Columns();
    }
    return call(0);
}

int DeleteGraphPlot(int panel, int control, int handle, int drawMode) {
    ApiCall call("DeleteGraphPlot", panel, control, handle, drawMode);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // With kDrawDelayed the model reports nothing, so no notification is sent until RefreshGraph.
    return call(Done(panel, control, *g, g->DeletePlot(handle, drawMode)));
}

int RefreshGraph(int panel, int control) {
    ApiCall call("RefreshGraph", panel, control);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // Refresh makes the pending delayed delete visible as a full redraw, which Done then
    // announces.
    g->Refresh();
    return call(Done(panel, control, *g, 0));
}

int GetGraphCursor(int panel, int control, int cursor, double* x, double* y) {
    ApiCall call("GetGraphCursor", panel, control, cursor, x, y);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // A read changes nothing, so it skips Done.
    return call(g->GetCursor(cursor, x, y));
}

int SetGraphCursor(int panel, int control, int cursor, double x, double y) {
    ApiCall call("SetGraphCursor", panel, control, cursor, x, y);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    return call(Done(panel, control, *g, g->SetCursor(cursor, x, y)));
}

int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value) {
    ApiCall call("SetCursorAttribute", panel, control, cursor, attribute, value);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // The int value is widened to the model's long long; the model checks the cursor number and
    // the attribute.
    return call(Done(panel, control, *g, g->SetCursorAttribute(cursor, attribute, value)));
}

int GetCursorAttribute(int panel, int control, int cursor, int attribute, int* value) {
    ApiCall call("GetCursorAttribute", panel, control, cursor, attribute, value);
    int error = 0;
    GraphModel* g = LookupGraph(panel, control, &error);
    if (g == nullptr) {
        return call(error);
    }
    // The model reads into a long long, and AsInt narrows it to the caller's int.
    return call(
        AsInt(value, [&](long long* v) { return g->GetCursorAttribute(cursor, attribute, v); }));
}

int PlotStripChart(int panel, int control, const double* values, int count) {
    ApiCall call("PlotStripChart", panel, control, values, count);
    int error = 0;
    StripChartModel* s = LookupStrip(panel, control, &error);
    if (s == nullptr) {
        return call(error);
    }
    // Sends values to the strip model, which checks them; notification follows the same TakeNotify
    // rule as graphs.
    return call(Done(panel, control, *s, s->Plot(values, count)));
}

int SetTraceAttribute(int panel, int control, int trace, int attribute, int value) {
    ApiCall call("SetTraceAttribute", panel, control, trace, attribute, value);
    int error = 0;
    StripChartModel* s = LookupStrip(panel, control, &error);
    if (s == nullptr) {
        return call(error);
    }
    // Plain graphs are refused by LookupStrip before the trace number is checked.
    return call(Done(panel, control, *s, s->SetTraceAttribute(trace, attribute, value)));
}

int GetTraceAttribute(int panel, int control, int trace, int attribute, int* value) {
    ApiCall call("GetTraceAttribute", panel, control, trace, attribute, value);
    int error = 0;
    StripChartModel* s = LookupStrip(panel, control, &error);
    if (s == nullptr) {
        return call(error);
    }
    // Same narrowing as GetCursorAttribute; *value is written only when the read succeeds.
    return call(
        AsInt(value, [&](long long* v) { return s->GetTraceAttribute(trace, attribute, v); }));
}

}  // namespace ui
