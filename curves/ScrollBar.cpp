// The scroll bar's records, attributes, mouse and key handling and auto-repeat.
#include "curves/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"
#include "platform/util/allocation.h"

using namespace scrollbar;

namespace scrollbar {

namespace {

// Live records by address. A graph event, a repeat tick or an attribute call reaches
// a record only through here, so nothing acts on a bar that is gone.
struct Registry {
    // Guards the map; every lookup, insert and erase in this file takes it, since graph events,
    // timer ticks and attribute calls may come from different threads.
    std::mutex mutex;
    // Keyed by the record's own address, which is also the callback data of the graph and of the
    // repeat timer; the shared value keeps the record alive while it is registered.
    std::map<const void*, ScrollBarRef> live;
};

Registry& Live() {
    // A function-local static is built on first use, so no call depends on the order in which
    // globals are initialized.
    static Registry registry;
    return registry;
}

// Returns a shared copy, so a record erased by another thread right after the lookup stays in
// memory until the caller drops it.
ScrollBarRef FindLive(const void* data) {
    Registry& r = Live();
    std::lock_guard guard(r.mutex);
    auto it = r.live.find(data);
    return it == r.live.end() ? nullptr : it->second;
}

// A live bar, locked for a scope. result() is 0, kFailed (no bar, or one discarded
// while this call waited) or the lock's error code. A release after the bar was
// discarded meanwhile (the lock went with it) is refused by the lock table and
// changes nothing.
class LockedBar {
  public:
    explicit LockedBar(ScrollBarRef bar) : bar_(std::move(bar)) {
        if (!bar_)
            return;
        // Only a non-null bar is locked; for a null one result_ keeps its initial kFailed and
        // nothing is released later.
        result_ = util::CmtGetLock(bar_->lock);
        // held_ decides the release: a bar found inactive after the wait is still unlocked in the
        // destructor, while result() reports kFailed.
        held_ = result_ == 0;
        if (held_ && !bar_->active)
            result_ = kFailed;
    }
    ~LockedBar() {
        if (held_)
            (void)util::CmtReleaseLock(bar_->lock);
    }
    LockedBar(const LockedBar&) = delete;
    LockedBar& operator=(const LockedBar&) = delete;
    int result() const { return result_; }
    ScrollBarInfo& operator*() const { return *bar_; }
    ScrollBarInfo* operator->() const { return bar_.get(); }

  private:
    ScrollBarRef bar_;
    bool held_ = false;
    int result_ = kFailed;
};

unsigned Clamp(const ScrollBarInfo& s, std::int64_t proposal) {
    // The proposal is signed 64-bit, so values below 0 or above the unsigned range clamp instead
    // of wrapping: position 0 minus 1 gives -1, which returns minimum.
    if (proposal < static_cast<std::int64_t>(s.minimum))
        return s.minimum;
    if (proposal > static_cast<std::int64_t>(s.maximum))
        return s.maximum;
    return static_cast<unsigned>(proposal);
}

// The cursor's place along the bar in whole pixels.
int CursorPixel(const ScrollBarInfo& s) {
    double x = 0, y = 0;
    if (ui::GetGraphCursor(s.panel, s.control, 1, &x, &y) != 0)
        return -1;
    double v = s.vertical() ? y : x;
    // Rounds to the nearest pixel, e.g. 12.5 gives 13; a failed read or a negative place gives -1.
    return v < 0 ? -1 : static_cast<int>(v + 0.5);
}

void StartRepeat(const ScrollBarInfo& s) {
    // Off and on again, so the period starts at this press.
    (void)ui::SetCtrlAttribute(s.panel, s.timer, ui::attr::kEnabled, 0);
    (void)ui::SetCtrlAttribute(s.panel, s.timer, ui::attr::kEnabled, 1);
}

void StopRepeat(const ScrollBarInfo& s) {
    (void)ui::SetCtrlAttribute(s.panel, s.timer, ui::attr::kEnabled, 0);
}

// The control takes the stored size, and its axes stay one unit a pixel.
bool ApplySize(const ScrollBarInfo& s) {
    bool ok = ui::SetCtrlAttribute(s.panel, s.control, ui::attr::kHeight, s.height) == 0;
    ok &= ui::SetCtrlAttribute(s.panel, s.control, ui::attr::kWidth, s.width) == 0;
    // x runs from 0 to width-3 and y from 1 to height-2, e.g. a 120-pixel-wide bar gets an x axis
    // of 0..117.
    ok &= ui::SetAxisRange(s.panel, s.control, ui::kAxisManual, 0, s.width - 3, ui::kAxisManual, 1,
                           s.height - 2) == 0;
    return ok;
}

// Event 6 with the position; a different value written back is stored as it is.
void EndOfAction(ScrollBarInfo& s) {
    if (!s.callback)
        return;
    // value starts as the position, so a callback that writes nothing leaves the position
    // unchanged.
    int value = static_cast<int>(s.position);
    (void)s.callback(s.panel, s.control, kEventEnd, s.callbackData,
                     static_cast<std::intptr_t>(s.position),
                     reinterpret_cast<std::intptr_t>(&value));
    // Checked because the callback may have discarded the bar; then nothing is stored or drawn.
    if (s.active && static_cast<unsigned>(value) != s.position) {
        s.position = static_cast<unsigned>(value);
        (void)DrawScrollBar(s);
    }
}

int DragStep(ScrollBarInfo& s, int c) {
    if (s.thumbLowerEdge < 0 || !(s.thumbTravel > 0))
        return 0;  // no thumb, or one that fills the track: nothing to map
    // The thumb's middle pixel, e.g. edges 40 and 60 give 50.
    int middle = s.thumbLowerEdge + (s.thumbUpperEdge - s.thumbLowerEdge) / 2;
    // Adding the offset taken at the press keeps the grab point under the cursor instead of
    // snapping the thumb's middle to it.
    int centre = c + s.clickOffset;
    if (centre == middle)
        return 0;  // the thumb stays on its pixel
    // Distance of the wanted thumb centre from its place at the minimum end (the left
    // end, or the top end of a vertical bar).
    double d = s.vertical() ? (s.height - s.thumbOrigin) - centre : centre - s.thumbOrigin;
    // Dragging past either end pins d at 0 or at thumbTravel, so the result stays within
    // minimum..maximum.
    d = std::clamp(d, 0.0, s.thumbTravel);
    // Whole pixels and a range below 2^32: the product is exact, only the division cuts.
    double range = s.maximum - s.minimum;
    // Example: minimum 0, maximum 100, thumbTravel 80 and d 40 give 0 + floor(100*40/80) = 50.
    auto moved = s.minimum + static_cast<unsigned>(std::floor(range * d / s.thumbTravel));
    if (moved == s.position)
        return 0;
    return DoScrollAction(s, moved, kEventThumb);
}

void CursorMoved(ScrollBarInfo& s) {
    // The first value change after a release is the press: it records the press time, the part hit
    // and the grab offset, and takes one step at once.
    if (s.hitPart == kPartNone) {
        s.pressTimeUs = util::CurrentClock().NowUs();
        int c = CursorPixel(s);
        s.hitPart = DoHitTest(s, c);
        s.clickOffset = GetThumbClickOffsetFromMiddle(s, c);
        // Copied before the update, since the update runs the application callback, which may
        // change the record.
        int part = s.hitPart;
        (void)UpdateScrollBarPosition(s, part);
        // Only buttons and track repeat from the timer; the thumb follows the cursor's own events,
        // and a bar discarded by the callback starts nothing.
        if (s.active && part != kPartThumb && part != kPartNone)
            StartRepeat(s);
    } else if (s.hitPart == kPartThumb) {
        (void)UpdateScrollBarPosition(s, kPartThumb);
    }
}

void Released(ScrollBarInfo& s) {
    (void)ui::SetGraphCursor(s.panel, s.control, 1, 1.0, 1.0);
    // kPartNone makes the next repeat tick stop the timer, and the next cursor move count as a new
    // press.
    s.hitPart = kPartNone;
    StopRepeat(s);
    (void)DrawScrollBar(s);
    EndOfAction(s);
}

int KeyPressed(ScrollBarInfo& s, int key) {
    // Returning 0 lets Tab and Shift+Tab through to the panel.
    if (key == ui::key::kTab || key == (ui::key::kShift | ui::key::kTab))
        return 0;  // the focus moves on
    // Signed 64-bit so a page step below 0 or above the unsigned range clamps instead of wrapping.
    const std::int64_t position = s.position;
    std::int64_t proposal = 0;
    int event = 0;
    switch (key) {
        case ui::key::kUp:
            proposal = position - 1;
            event = kEventLineUp;
            break;
        case ui::key::kDown:
            proposal = position + 1;
            event = kEventLineDown;
            break;
        case ui::key::kPageUp:
            proposal = position - s.page;
            event = kEventPageUp;
            break;
        case ui::key::kPageDown:
            proposal = position + s.page;
            event = kEventPageDown;
            break;
        case ui::key::kHome:
            proposal = s.minimum;
            event = kEventThumb;
            break;
        case ui::key::kEnd:
            proposal = s.maximum;
            event = kEventThumb;
            break;
        default:
            return 1;  // every other key is the bar's and does nothing
    }
    unsigned before = s.position;
    (void)DoScrollAction(s, proposal, event);
    // An end event follows only a key that moved the bar: Home at the minimum reports the thumb
    // event but no end.
    if (s.active && s.position != before)
        EndOfAction(s);
    return 1;
}

// The callback data is the record's address; the deferred call looks it up again, so a tick for a
// discarded bar does nothing.
int RepeatTimerCallback(int, int, int event, void* callbackData, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kTimerTick)
        ScrollBarDeferredCall(callbackData);
    return 0;
}

// Step 5 of the conversion, shared with ScrollBar_Create.
int MakeScrollBar(int panel, int control, int vertical, ui::CtrlCallback callback, void* data,
                  int height, int width, int colour) {
    // On success the record comes back registered and with its lock held.
    ScrollBarInfo* s =
        CreateScrollBarInfo(panel, control, vertical, callback, data, height, width, colour);
    if (!s)
        return kFailed;
    // The handle is copied so the release below does not read through s.
    util::Lock lock = s->lock;
    if (DrawScrollBar(*s) != 0) {
        // On a failed draw the record is discarded with its lock held, which also discards the
        // lock and the timer.
        DiscardScrollBarInfo(s, true);
        return kFailed;
    }
    (void)util::CmtReleaseLock(lock);
    return control;
}

}  // namespace

// A linear search under the registry's mutex; the first record with this panel and control is
// returned.
ScrollBarRef GetScrollBarPtr(int panel, int control) {
    // From the registry rather than the graph's callback data: other threads ask too,
    // and the user-interface layer belongs to its own thread.
    Registry& r = Live();
    std::lock_guard guard(r.mutex);
    for (const auto& [data, s] : r.live)
        if (s->panel == panel && s->control == control)
            return s;
    return nullptr;
}

// Builds, registers and sets up a record for an existing graph; it returns the record locked, or
// nullptr after undoing what was done so far.
ScrollBarInfo* CreateScrollBarInfo(int panel, int control, int vertical, ui::CtrlCallback callback,
                                   void* callbackData, int height, int width, int colour) {
    ScrollBarRef ref;
    try {
        // The record is owned by ref from the start; on an early return, ref's release frees it.
        ref = std::allocate_shared<ScrollBarInfo>(util::SeamAllocator<ScrollBarInfo>());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    ScrollBarInfo& s = *ref;
    s.panel = panel;
    s.control = control;
    if (util::CmtNewLock(&s.lock) != 0)
        return nullptr;
    if (util::CmtGetLock(s.lock) != 0) {
        (void)util::CmtDiscardLock(s.lock);
        return nullptr;
    }
    // The repeat of a held button runs from a timer of its own on the bar's panel.
    s.timer = ui::NewCtrl(panel, ui::ControlKind::kTimer, "scroll bar repeat", 0, 0);
    if (s.timer <= 0 ||
        ui::SetCtrlAttribute(panel, s.timer, ui::attr::kInterval, kRepeatPeriodS) != 0 ||
        ui::InstallCtrlCallback(panel, s.timer, RepeatTimerCallback, &s) != 0) {
        if (s.timer > 0)
            (void)ui::DiscardCtrl(panel, s.timer);
        (void)util::CmtDiscardLock(s.lock);
        return nullptr;
    }
    // Inserting may throw bad_alloc; the timer and lock made above are removed again before
    // returning.
    try {
        Registry& r = Live();
        std::lock_guard guard(r.mutex);
        r.live.emplace(&s, ref);
    } catch (const std::bad_alloc&) {
        (void)ui::DiscardCtrl(panel, s.timer);
        (void)util::CmtDiscardLock(s.lock);
        return nullptr;
    }
    // Set before the graph is configured, so a failure below can go through DiscardScrollBarInfo,
    // which skips inactive records.
    s.active = 1;

    // A plain plot area in pixels with an invisible cursor that follows the mouse.
    bool ok = true;
    for (auto [attribute, value] : {std::pair{ui::kAttrGraphYAxisVisible, 0},
                                    {ui::kAttrGraphXAxisStyle, 2},
                                    {ui::kAttrGraphFrameColor, 0},
                                    {ui::kAttrGraphXGrid, 0},
                                    {ui::kAttrGraphYGrid, 0},
                                    {ui::kAttrGraphPlotBorder, 0},
                                    {ui::kAttrGraphLabelVisible, 0},
                                    {ui::kAttrGraphFillsControl, 1},
                                    {ui::kAttrGraphCursorFollowsPress, 1},
                                    {ui::kAttrGraphTakesFocus, 1},
                                    {ui::kAttrGraphYInverted, 0}})
        ok &= ui::SetCtrlAttribute(panel, control, attribute, value) == 0;
    ok &= ui::SetCursorAttribute(panel, control, 1, ui::kAttrCursorMode, 3) == 0;
    ok &= ui::SetCursorAttribute(panel, control, 1, ui::kAttrCursorPointStyle, 24) == 0;
    // The cursor keeps the press position but is drawn transparent, so only the bar's own drawing
    // shows.
    ok &= ui::SetCursorAttribute(panel, control, 1, ui::kAttrCursorColor, ui::kTransparent) == 0;

    // The graph's callback data is also the record's address, which GraphCallback looks up in the
    // registry.
    ok &= ui::InstallCtrlCallback(panel, control, GraphCallback, &s) == 0;

    s.flags = kFlagProportional | (vertical ? kFlagVertical : 0);
    s.height = height;
    s.width = width;
    ok &= ApplySize(s);

    s.callback = callback;
    s.callbackData = callbackData;
    s.colour = colour;
    // A new bar covers 0..100, pages by 10 and starts at 0, proportional.
    s.page = 10;
    s.minimum = 0;
    s.maximum = 100;
    s.position = 0;
    s.hitPart = kPartNone;
    // Stored so the discard cancels deferred calls of the same function that was scheduled.
    s.repeatStep = ScrollBarDeferredCall;
    if (!ok) {
        // Discarding with the lock held unregisters the record; ref then holds the last share and
        // frees it on return.
        DiscardScrollBarInfo(&s, true);
        return nullptr;
    }
    return &s;
}

// lockHeld says whether the caller already holds the record's lock; otherwise it is taken here and
// a failed take gives up.
void DiscardScrollBarInfo(ScrollBarInfo* info, bool lockHeld) {
    ScrollBarRef s = FindLive(info);  // keeps the memory until this call is done
    if (!s)
        return;
    if (!lockHeld && util::CmtGetLock(s->lock) != 0)
        return;
    // A record already discarded is left alone, so a second discard changes nothing.
    if (!s->active) {
        if (!lockHeld)
            (void)util::CmtReleaseLock(s->lock);
        return;
    }
    // Cleared first, so code returning from a callback sees the bar as gone.
    s->active = 0;
    {
        Registry& r = Live();
        std::lock_guard guard(r.mutex);
        // After this erase, graph events, repeat ticks and attribute calls no longer find the
        // record.
        r.live.erase(info);
    }
    (void)util::CancelDeferredCalls(s->repeatStep ? s->repeatStep : ScrollBarDeferredCall, info);
    (void)ui::SetCtrlAttribute(s->panel, s->timer, ui::attr::kEnabled, 0);
    (void)ui::InstallCtrlCallback(s->panel, s->timer, nullptr, nullptr);
    (void)ui::DiscardCtrl(s->panel, s->timer);
    (void)ui::InstallCtrlCallback(s->panel, s->control, nullptr, nullptr);
    // Discarded while held: a thread waiting for it gets the lock's error, not the bar.
    (void)util::CmtDiscardLock(s->lock);
}

int GraphCallback(int, int, int event, void* callbackData, std::intptr_t eventData1,
                  std::intptr_t) {
    // Every event locks the bar first; one not registered, or discarded while waiting, makes the
    // event return 0.
    LockedBar s(FindLive(callbackData));
    if (s.result() != 0)
        return 0;
    switch (event) {
        case ui::event::kKeyPress:
            // 1 keeps the key in the bar, 0 passes it on.
            return KeyPressed(*s, static_cast<int>(eventData1));
        case ui::event::kValueChanged:
            CursorMoved(*s);
            return 0;
        case ui::event::kCommit:
            Released(*s);
            return 0;
        case ui::event::kDiscard:
            // Discarded with the lock held; the later release by LockedBar is refused because the
            // lock has gone with the record.
            DiscardScrollBarInfo(&*s, true);
            return 0;
        default:
            return 0;
    }
}

int DoHitTest(const ScrollBarInfo& s, int c) {
    // An edge below 0 means no thumb is drawn, so nothing counts as hit.
    if (s.thumbUpperEdge < 0 || s.thumbLowerEdge < 0)
        return kPartNone;
    if (s.vertical()) {
        // Vertical y grows upward, so the up button is the top 16 pixels: with height 120, c above
        // 103 is up and c below 16 is down.
        if (c > s.height - 17)
            return kPartUpButton;
        if (c < 16)
            return kPartDownButton;
        if (c > s.thumbUpperEdge)
            return kPartTrackUp;
        if (c < s.thumbLowerEdge)
            return kPartTrackDown;
        return kPartThumb;
    }
    // Horizontal: with width 120, c below 15 is the up button at the left and c above 102 is the
    // down button at the right.
    if (c < 15)
        return kPartUpButton;
    if (c > s.width - 18)
        return kPartDownButton;
    if (c > s.thumbUpperEdge)
        return kPartTrackDown;
    if (c < s.thumbLowerEdge)
        return kPartTrackUp;
    return kPartThumb;
}

int GetThumbClickOffsetFromMiddle(const ScrollBarInfo& s, int c) {
    // Positive when the press is before the middle: edges 40 and 60 with a press at 45 give 5.
    return s.thumbLowerEdge + (s.thumbUpperEdge - s.thumbLowerEdge) / 2 - c;
}

int UpdateScrollBarPosition(ScrollBarInfo& s, int part) {
    int c = CursorPixel(s);
    // A held button or track steps only while the cursor stays over the part pressed; moving off
    // pauses the repeat until the cursor returns.
    if (part != kPartThumb && DoHitTest(s, c) != part)
        return 0;
    // Signed 64-bit: nothing wraps at 0 or at 0xFFFFFFFF.
    std::int64_t position = s.position;
    switch (part) {
        case kPartUpButton:
            return DoScrollAction(s, position - 1, kEventLineUp);
        case kPartDownButton:
            return DoScrollAction(s, position + 1, kEventLineDown);
        case kPartTrackUp:
            return DoScrollAction(s, position - s.page, kEventPageUp);
        case kPartTrackDown:
            return DoScrollAction(s, position + s.page, kEventPageDown);
        case kPartThumb:
            return DragStep(s, c);
        default:
            return 0;
    }
}

int DoScrollAction(ScrollBarInfo& s, std::int64_t proposal, int event) {
    // The proposal is clamped before the callback sees it.
    unsigned value = Clamp(s, proposal);
    if (s.callback) {
        // The callback sees the proposal and may write another one through the address.
        const int offered = static_cast<int>(value);
        int slot = offered;
        int veto =
            s.callback(s.panel, s.control, event, s.callbackData, static_cast<std::intptr_t>(value),
                       reinterpret_cast<std::intptr_t>(&slot));
        // A nonzero answer or a bar discarded by the callback vetoes the move: position and
        // drawing stay as they were.
        if (!s.active || veto != 0)
            return 0;
        // A value written back is a signed int like the proposal; one left alone keeps
        // the proposal, also above INT_MAX.
        if (slot != offered)
            value = Clamp(s, slot);
    }
    s.position = value;
    // The draw result becomes the result of the action.
    return DrawScrollBar(s);
}

void ScrollBarDeferredCall(void* data) {
    LockedBar s(FindLive(data));
    if (s.result() != 0)
        return;
    // A tick after the release stops the timer instead of stepping.
    if (s->hitPart == kPartNone) {
        StopRepeat(*s);
        return;
    }
    // The first step was taken at the press; the timer only steps once kRepeatDelayUs has passed
    // since then.
    if (util::CurrentClock().NowUs() - s->pressTimeUs > kRepeatDelayUs)
        (void)UpdateScrollBarPosition(*s, s->hitPart);
}

}  // namespace scrollbar

// ---- Public calls -------------------------------------------------------------------

int ScrollBar_Create(int panel, int top, int left, int vertical, ui::CtrlCallback callback,
                     void* callbackData) {
    // Makes a new graph control and turns it into a bar, 16 by 120 pixels, vertical or horizontal,
    // in gray.
    int control = ui::NewCtrl(panel, ui::ControlKind::kGraph, "scroll bar", top, left);
    if (control <= 0)
        return kFailed;
    int r = MakeScrollBar(panel, control, vertical, callback, callbackData, vertical ? 120 : 16,
                          vertical ? 16 : 120, ui::color::kGray);
    // On failure the new graph is removed again, so the panel keeps no half-made control.
    if (r < 0) {
        (void)ui::DiscardCtrl(panel, control);
        return kFailed;
    }
    return control;
}

// Turns an existing graph into a bar; kNotAGraph for any other control kind.
int ScrollBar_ConvertFromGraph(int panel, int control, ui::CtrlCallback callback,
                               void* callbackData) {
    int style = 0;
    if (ui::GetCtrlAttribute(panel, control, ui::attr::kCtrlStyle, &style) != 0 ||
        style != static_cast<int>(ui::ControlKind::kGraph))
        return kNotAGraph;
    // A second conversion would make the bar its own application callback.
    if (GetScrollBarPtr(panel, control))
        return kFailed;
    // Without a callback, the graph's current callback and data become the application callback
    // the bar reports to, since GraphCallback replaces them on the control.
    if (!callback) {
        if (ui::GetCtrlAttribute(panel, control, ui::attr::kCallbackFunction, &callback) != 0 ||
            ui::GetCtrlAttribute(panel, control, ui::attr::kCallbackData, &callbackData) != 0)
            return kFailed;
    }
    int width = 0, height = 0, colour = 0;
    if (ui::GetCtrlAttribute(panel, control, ui::attr::kWidth, &width) != 0 ||
        ui::GetCtrlAttribute(panel, control, ui::attr::kHeight, &height) != 0 ||
        ui::GetCtrlAttribute(panel, control, ui::kAttrGraphFrameColor, &colour) != 0)
        return kFailed;
    // A square graph counts as vertical; sizes are raised to at least 16 across and 64 along, e.g.
    // 10 by 200 becomes 16 by 200.
    bool vertical = width <= height;
    if (vertical) {
        width = std::max(width, 16);
        height = std::max(height, 64);
    } else {
        width = std::max(width, 64);
        height = std::max(height, 16);
    }
    return MakeScrollBar(panel, control, vertical, callback, callbackData, height, width, colour);
}

// Puts the stored frame colour back and discards the bar's record; the graph control itself stays
// on the panel and its control id is returned.
int ScrollBar_RevertToGraph(int panel, int control) {
    LockedBar s(GetScrollBarPtr(panel, control));
    if (s.result() != 0)
        return s.result();
    (void)ui::SetCtrlAttribute(panel, control, ui::kAttrGraphFrameColor, s->colour);
    DiscardScrollBarInfo(&*s, true);
    return control;
}

int ScrollBar_SetAttribute(int panel, int control, int attribute, int value) {
    LockedBar bar(GetScrollBarPtr(panel, control));
    if (bar.result() != 0)
        return bar.result();
    ScrollBarInfo& s = *bar;
    // A negative value becomes a large unsigned one, e.g. -1 gives 0xFFFFFFFF for the range checks
    // below.
    const unsigned u = static_cast<unsigned>(value);
    const bool vertical = s.vertical();
    switch (attribute) {
        case kAttrPosition:
            // The position must lie within minimum..maximum; minimum must stay below maximum and
            // maximum above minimum.
            if (u < s.minimum || u > s.maximum)
                return kValueOutOfRange;
            s.position = u;
            break;
        case kAttrPage:
            s.page = u;
            break;
        case kAttrMinimum:
            if (u >= s.maximum)
                return kValueOutOfRange;
            s.minimum = u;
            break;
        case kAttrMaximum:
            if (u <= s.minimum)
                return kValueOutOfRange;
            s.maximum = u;
            break;
        case kAttrColour:
            if (value < 0 || value > 0xFFFFFF)
                return kValueOutOfRange;
            s.colour = value;
            break;
        case kAttrWidth:
            // The short side may not go below 16 and the long side not below 64, at most 32767
            // either way.
            if (value < (vertical ? 16 : 64) || value > 32767)
                return kValueOutOfRange;
            s.width = value;
            (void)ApplySize(s);
            break;
        case kAttrHeight:
            if (value < (vertical ? 64 : 16) || value > 32767)
                return kValueOutOfRange;
            s.height = value;
            (void)ApplySize(s);
            break;
        case kAttrVertical:
            if ((value != 0) == vertical)
                return 0;
            s.flags ^= kFlagVertical;
            // The sides swap with the orientation, so a 16 by 120 vertical bar becomes 120 by 16.
            std::swap(s.width, s.height);
            (void)ApplySize(s);
            break;
        case kAttrProportional:
            if ((value != 0) == s.proportional())
                return 0;
            s.flags ^= kFlagProportional;
            break;
        default:
            return kBadAttribute;
    }
    (void)DrawScrollBar(s);
    return 0;
}

int ScrollBar_GetAttribute(int panel, int control, int attribute, int* value) {
    LockedBar bar(GetScrollBarPtr(panel, control));
    if (bar.result() != 0)
        return bar.result();
    const ScrollBarInfo& s = *bar;
    int v = 0;
    switch (attribute) {
        case kAttrPosition:
            // Unsigned values come back as int, so values above INT_MAX read as negative.
            v = static_cast<int>(s.position);
            break;
        case kAttrPage:
            v = static_cast<int>(s.page);
            break;
        case kAttrMinimum:
            v = static_cast<int>(s.minimum);
            break;
        case kAttrMaximum:
            v = static_cast<int>(s.maximum);
            break;
        case kAttrColour:
            v = s.colour;
            break;
        case kAttrWidth:
            v = s.width;
            break;
        case kAttrHeight:
            v = s.height;
            break;
        case kAttrVertical:
            v = s.vertical() ? 1 : 0;
            break;
        case kAttrProportional:
            v = s.proportional() ? 1 : 0;
            break;
        default:
            return kBadAttribute;
    }
    // A null destination is checked only after the attribute, so an unknown attribute reports
    // kBadAttribute first.
    if (!value)
        return kValueOutOfRange;
    *value = v;
    return 0;
}

int ScrollBar_Update(int panel, int control) {
    LockedBar s(GetScrollBarPtr(panel, control));
    if (s.result() != 0)
        return s.result();
    (void)UpdateScrollBarPosition(*s, kPartThumb);
    return 0;
}
