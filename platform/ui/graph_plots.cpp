// A graph's plot records: made, read back, deleted and squeezed out.
#include "platform/ui/graph.h"

#include <algorithm>
#include <climits>

#include "platform/ui/graph_checks.h"

namespace ui {

using graph_checks::Finite;
using graph_checks::ValidColor;

namespace {

// Handles restart only after this many, and only at a delete-all, so a handle kept
// from before a redraw could match a new plot only after a billion plots.
constexpr int kHandleRestart = 1 << 30;
// Deleted slots are squeezed out once they outnumber the live ones (amortised O(1)).
constexpr std::size_t kCompactMin = 64;

// Shared by every graph: when false, AddPiece gives each piece a record of its own instead of
// extending the last run.
bool gRuns = true;

}  // namespace

void SetPlotRunsEnabled(bool on) {
    gRuns = on;
}
bool PlotRunsEnabled() {
    return gRuns;
}

// Rectangles and texts get a record that owns no pieces (pieceBegin == pieceEnd at the current
// end); its vertexBegin and text offsets record the list sizes at creation so DropTail can cut the
// lists back to them.
int GraphModel::AddShape(PlotRecord&& r) {
    // Stops before nextHandle_++ would overflow.
    if (nextHandle_ == INT_MAX) {
        return err::kOutOfHandles;
    }
    r.handle = nextHandle_++;
    r.run = false;
    r.pieceBegin = r.pieceEnd = static_cast<std::uint32_t>(pieces_.size());
    r.vertexBegin = static_cast<std::uint32_t>(vertices_.size());
    if (r.kind != PlotKind::Text) {
        // Non-text shapes store the current text count, so cutting texts_ back to it removes
        // nothing of theirs.
        r.text = static_cast<std::uint32_t>(texts_.size());
    }
    MarkSlots(slots_.size());
    slots_.push_back(std::move(r));
    ++live_;
    return slots_.back().handle;
}

// The caller has already appended this piece's vertices from index vertex onward; on failure they
// are cut back to vertex, leaving the lists as they were before the call.
int GraphModel::AddPiece(PlotKind kind, int color, int style, std::size_t vertex) {
    // Piece offsets and counts are stored as 32-bit values, so the lists may not grow past
    // UINT32_MAX.
    if (nextHandle_ == INT_MAX || vertices_.size() > UINT32_MAX || pieces_.size() >= UINT32_MAX) {
        vertices_.resize(vertex);
        return nextHandle_ == INT_MAX ? err::kOutOfHandles : err::kBadGraphValue;
    }
    const int handle = nextHandle_++;
    PlotPiece piece;
    piece.vertex = static_cast<std::uint32_t>(vertex);
    // Vertices added by the caller: 2 for a line, 1 for a point, count for PlotXY.
    piece.count = static_cast<std::uint32_t>(vertices_.size() - vertex);
    piece.style = style;
    piece.kind = kind;
    pieces_.push_back(piece);
    ++live_;
    // Joining the last record draws the same pixels as long as it has one colour, was
    // made in this batch (the drawing side has not cached it) and the handles follow on.
    if (gRuns && !slots_.empty() && slots_.size() - 1 >= runFloor_) {
        PlotRecord& last = slots_.back();
        // Handles must follow on: a run with handle 5 and 3 plots covers 5..7 and takes 8. Once
        // DropTail has trimmed its tail, plots shrinks but nextHandle_ does not, so the next piece
        // starts a new record.
        if (last.run && last.alive() && last.color == color && last.handle + last.plots == handle) {
            ++last.plots;
            ++last.live;
            last.pieceEnd = static_cast<std::uint32_t>(pieces_.size());
            MarkSlots(slots_.size() - 1);
            return handle;
        }
    }
    PlotRecord r;
    r.handle = handle;
    r.run = true;
    r.kind = kind;
    r.color = color;
    // A new run begins with just the piece pushed above.
    r.pieceBegin = static_cast<std::uint32_t>(pieces_.size() - 1);
    r.pieceEnd = static_cast<std::uint32_t>(pieces_.size());
    r.vertexBegin = piece.vertex;
    r.text = static_cast<std::uint32_t>(texts_.size());
    MarkSlots(slots_.size());
    slots_.push_back(r);
    return handle;
}

int GraphModel::PlotLine(double x0, double y0, double x1, double y1, int color) {
    if (!Finite(x0, y0) || !Finite(x1, y1) || !ValidColor(color)) {
        return err::kBadGraphValue;
    }
    const std::size_t at = vertices_.size();
    vertices_.push_back({x0, y0});
    vertices_.push_back({x1, y1});
    return AddPiece(PlotKind::Line, color, kPointSolidSquare, at);
}

int GraphModel::PlotPoint(double x, double y, int style, int color) {
    if (!Finite(x, y) || style < 0 || !ValidColor(color)) {
        return err::kBadGraphValue;
    }
    const std::size_t at = vertices_.size();
    vertices_.push_back({x, y});
    return AddPiece(PlotKind::Point, color, style, at);
}

int GraphModel::PlotRectangle(double x0, double y0, double x1, double y1, int outline, int fill) {
    if (!Finite(x0, y0) || !Finite(x1, y1) || !ValidColor(outline) || !ValidColor(fill)) {
        return err::kBadGraphValue;
    }
    PlotRecord r;
    r.kind = PlotKind::Rectangle;
    r.x0 = x0, r.y0 = y0, r.x1 = x1, r.y1 = y1;
    r.color = outline;
    r.fillColor = fill;
    return AddShape(std::move(r));
}

int GraphModel::PlotText(double x, double y, const std::string& text, const std::string& font,
                         int color, int background) {
    if (!Finite(x, y) || !ValidColor(color) || !ValidColor(background)) {
        return err::kBadGraphValue;
    }
    PlotRecord r;
    r.kind = PlotKind::Text;
    r.x0 = r.x1 = x, r.y0 = r.y1 = y;
    r.color = color;
    r.textBackground = background;
    r.text = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back({text, font});
    const int handle = AddShape(std::move(r));
    if (handle < 0) {
        texts_.pop_back();
    }
    return handle;
}

// Every point is checked before anything is appended, so a non-finite value leaves the vertex list
// unchanged; kPlotThinStep is the only style accepted.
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
    // The points go straight into the vertex list: no arrays of their own.
    const std::size_t at = vertices_.size();
    vertices_.resize(at + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        vertices_[at + static_cast<std::size_t>(i)] = {xs[i], ys[i]};
    }
    return AddPiece(PlotKind::XYStep, color, kPointSolidSquare, at);
}

// piece matters only for runs: with r.handle 10 and pieceBegin 40, piece 42 gives handle 12. A
// point has one vertex, so its x0/y0 and x1/y1 match; only XYStep copies every vertex into xs/ys.
Plot GraphModel::PlotOf(const PlotRecord& r, std::size_t piece) const {
    Plot p;
    p.color = r.color;
    if (!r.run) {
        p.handle = r.handle;
        p.kind = r.kind;
        p.x0 = r.x0, p.y0 = r.y0, p.x1 = r.x1, p.y1 = r.y1;
        p.fillColor = r.fillColor;
        p.textBackground = r.textBackground;
        if (r.kind == PlotKind::Text) {
            p.text = texts_[r.text].text;
            p.font = texts_[r.text].font;
        }
        return p;
    }
    const PlotPiece& pc = pieces_[piece];
    p.handle = r.handle + static_cast<int>(piece - r.pieceBegin);
    p.kind = pc.kind;
    p.style = pc.style;
    const PlotVertex* v = vertices_.data() + pc.vertex;
    p.x0 = v[0].x, p.y0 = v[0].y;
    p.x1 = v[pc.count - 1].x, p.y1 = v[pc.count - 1].y;
    if (pc.kind == PlotKind::XYStep) {
        for (std::uint32_t i = 0; i < pc.count; ++i) {
            p.xs.push_back(v[i].x);
            p.ys.push_back(v[i].y);
        }
    }
    return p;
}

// Returns live plots in slot order, which is handle order, expanding each run into its live
// pieces.
std::vector<Plot> GraphModel::Plots() const {
    std::vector<Plot> out;
    for (const PlotRecord& r : slots_) {
        if (!r.alive()) {
            continue;
        }
        if (!r.run) {
            out.push_back(PlotOf(r, 0));
            continue;
        }
        for (std::size_t i = r.pieceBegin; i < r.pieceEnd; ++i) {
            if (pieces_[i].alive) {
                out.push_back(PlotOf(r, i));
            }
        }
    }
    return out;
}

// Returns slots_.size() when the handle names no live plot; otherwise the slot index, with *piece
// set to the piece index for a run and 0 for a shape.
std::size_t GraphModel::SlotOf(int handle, std::size_t* piece) const {
    // Records are in handle order (handles only grow between restarts, which happen
    // on an empty list; deleted records keep their handles), so a binary search finds
    // the last one that starts at or before the handle.
    auto it = std::upper_bound(slots_.begin(), slots_.end(), handle,
                               [](int h, const PlotRecord& r) { return h < r.handle; });
    // Handles start at 1, so non-positive ones never match.
    if (handle <= 0 || it == slots_.begin()) {
        return slots_.size();
    }
    --it;
    const PlotRecord& r = *it;
    // A handle past the record's plot count, for example one trimmed by DropTail, belongs to no
    // plot.
    if (!r.alive() || handle >= r.handle + r.plots) {
        return slots_.size();
    }
    std::size_t pc = r.run ? r.pieceBegin + static_cast<std::size_t>(handle - r.handle) : 0;
    if (r.run && !pieces_[pc].alive) {
        return slots_.size();
    }
    *piece = pc;
    return static_cast<std::size_t>(it - slots_.begin());
}

std::optional<Plot> GraphModel::Find(int handle) const {
    std::size_t piece = 0;
    std::size_t i = SlotOf(handle, &piece);
    if (i == slots_.size()) {
        return std::nullopt;
    }
    return PlotOf(slots_[i], piece);
}

// Drops deleted records at the end with their pieces, vertices and texts, and deleted
// pieces at the end of the last run: the rubber band and the highlight delete the last
// plots made, and the lists stay append-only for them.
void GraphModel::DropTail() {
    // Works backward from the last record and stops at the first live one.
    while (!slots_.empty()) {
        PlotRecord& r = slots_.back();
        if (r.alive()) {
            // Removing the last run's dead tail pieces is possible because that run's pieces and
            // vertices sit at the ends of their lists.
            while (r.run && !pieces_[r.pieceEnd - 1].alive) {
                --r.pieceEnd;
                --r.plots;
                vertices_.resize(pieces_.back().vertex);
                pieces_.pop_back();
            }
            break;
        }
        // Everything past this dead record's begin offsets belongs to it, since it is the last
        // record.
        pieces_.resize(r.pieceBegin);
        vertices_.resize(r.vertexBegin);
        texts_.resize(r.text);
        slots_.pop_back();
        --deadSlots_;
    }
    // Keeps the floor inside the list after records have been popped.
    runFloor_ = std::min(runFloor_, slots_.size());
}

// Keeps slot order and handles, so SlotOf's search still works. Dead pieces inside live runs are
// copied too, because a run finds a piece by handle - r.handle and needs that offset to stay
// intact.
void GraphModel::Compact() {
    auto first =
        std::find_if(slots_.begin(), slots_.end(), [](const PlotRecord& r) { return !r.alive(); });
    if (first == slots_.end()) {
        return;
    }
    MarkSlots(static_cast<std::size_t>(first - slots_.begin()));
    std::vector<PlotRecord> slots;
    std::vector<PlotPiece> pieces;
    std::vector<PlotVertex> vertices;
    std::vector<PlotLabel> texts;
    slots.reserve(slots_.size() - deadSlots_);
    for (PlotRecord& r : slots_) {
        if (!r.alive()) {
            continue;
        }
        const std::uint32_t vertexBegin = static_cast<std::uint32_t>(vertices.size());
        const std::uint32_t pieceBegin = static_cast<std::uint32_t>(pieces.size());
        for (std::uint32_t i = r.pieceBegin; i < r.pieceEnd; ++i) {
            PlotPiece pc = pieces_[i];
            const PlotVertex* v = vertices_.data() + pc.vertex;
            pc.vertex = static_cast<std::uint32_t>(vertices.size());
            vertices.insert(vertices.end(), v, v + pc.count);
            pieces.push_back(pc);
        }
        r.pieceBegin = pieceBegin;
        r.pieceEnd = static_cast<std::uint32_t>(pieces.size());
        r.vertexBegin = vertexBegin;
        if (r.kind == PlotKind::Text && !r.run) {
            texts.push_back(std::move(texts_[r.text]));
        }
        // A text shape points at the entry it just pushed (size - 1); every other record gets the
        // count, as in AddShape.
        r.text = static_cast<std::uint32_t>(texts.size() - (r.kind == PlotKind::Text && !r.run));
        slots.push_back(r);
    }
    slots_ = std::move(slots);
    pieces_ = std::move(pieces);
    vertices_ = std::move(vertices);
    texts_ = std::move(texts);
    deadSlots_ = 0;
    // No record kept here may be extended afterwards.
    runFloor_ = slots_.size();
}

// The draw mode and the handle are both checked before anything changes, so a failed call leaves
// the model untouched.
int GraphModel::DeletePlot(int handle, int drawMode) {
    if (drawMode != kDrawImmediate && drawMode != kDrawDelayed) {
        return err::kBadGraphValue;
    }
    std::size_t slot = slots_.size();
    std::size_t piece = 0;
    if (handle != kAllPlots) {
        slot = SlotOf(handle, &piece);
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
        // The lists keep their room for the redraw that follows.
        slots_.clear();
        pieces_.clear();
        vertices_.clear();
        texts_.clear();
        live_ = deadSlots_ = runFloor_ = 0;
        // Handles restart only on an empty list, which keeps records in handle order for SlotOf.
        if (nextHandle_ > kHandleRestart) {
            nextHandle_ = 1;
        }
        return 0;
    }
    MarkSlots(slot);
    PlotRecord& r = slots_[slot];
    if (r.run) {
        pieces_[piece].alive = false;
    }
    --live_;
    // A record dies when its last live plot goes; for a run that is its last live piece.
    if (--r.live == 0) {
        ++deadSlots_;
        if (!r.run && r.kind == PlotKind::Text) {
            // Frees the string's memory now, because the dead slot may stay until DropTail or
            // Compact removes it.
            std::string().swap(texts_[r.text].text);  // the slot may wait a while
        }
    }
    DropTail();
    // Compacts only when more than 64 slots are dead and they outnumber the live ones: 101 dead of
    // 200 compacts, 100 dead of 200 does not.
    if (deadSlots_ > kCompactMin && deadSlots_ > slots_.size() - deadSlots_) {
        Compact();
    }
    return 0;
}

// Ends any delayed-delete state and asks the drawing side for a full redraw.
void GraphModel::Refresh() {
    deferred_ = false;
    MarkFull();
}
}  // namespace ui
