// A scroll bar of our own, painted into a graph control whose axes are pixels. An
// invisible cursor of the graph reports where the mouse is; the bar turns presses,
// drags, held buttons and keys into its own scroll events, which an application
// callback may veto or correct.
//
// Every function may be called from any thread: each bar has a re-entrant lock that
// its event handling, the attribute calls and the creation hold. The application
// callback runs under that lock and may call ScrollBar_GetAttribute and
// ScrollBar_SetAttribute.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/events.h"
#include "platform/util/util.h"

namespace scrollbar {

// Attributes of ScrollBar_SetAttribute / ScrollBar_GetAttribute.
inline constexpr int kAttrPosition = 1;      // minimum <= v <= maximum (unsigned)
inline constexpr int kAttrPage = 2;          // page step, and the visible share of a
                                             // proportional thumb
inline constexpr int kAttrMinimum = 3;       // v < maximum (unsigned); the position stays
inline constexpr int kAttrMaximum = 4;       // v > minimum (unsigned); the position stays
inline constexpr int kAttrColour = 5;        // face colour 0 .. 0xFFFFFF
inline constexpr int kAttrWidth = 6;         // pixels: horizontal 64.., vertical 16.. 32767
inline constexpr int kAttrHeight = 7;        // pixels: horizontal 16.., vertical 64.. 32767
inline constexpr int kAttrVertical = 8;      // 0 / 1; a change swaps width and height
inline constexpr int kAttrProportional = 9;  // 0 / 1: thumb length shows page / range

// Results (the bar's own codes, not the device's error numbers).
inline constexpr int kFailed = -1;  // not a scroll bar, or it could not be made
inline constexpr int kNotAGraph = -2;
inline constexpr int kValueOutOfRange = -3;
inline constexpr int kBadAttribute = -4;

// Scroll events passed to the application callback (the bar's own numbers: 1 and 2
// are not ui::event::kCommit and kValueChanged). Event data 1 holds the proposed
// position, event data 2 the address of the int that holds it.
inline constexpr int kEventLineUp = 1;    // up/left button, Up key: position - 1
inline constexpr int kEventLineDown = 2;  // down/right button, Down key: position + 1
inline constexpr int kEventPageUp = 3;    // track before the thumb, Page Up: - page
inline constexpr int kEventPageDown = 4;  // track after the thumb, Page Down: + page
inline constexpr int kEventThumb = 5;     // thumb dragged, Home (minimum), End (maximum)
inline constexpr int kEventEnd = 6;       // end of an action: every release, a key that moved

}  // namespace scrollbar

// Makes a new graph control (label "scroll bar") at top/left and turns it into a bar of
// face colour 0xC0C0C0, 120 x 16 pixels, or 16 x 120 when vertical. Returns the
// control id, or scrollbar::kFailed (then no control is left behind).
[[nodiscard]] int ScrollBar_Create(int panel, int top, int left, int vertical,
                                   ui::CtrlCallback callback, void* callbackData);
// Turns a graph into a bar: vertical when it is not wider than high, at least 64 long
// and 16 broad, face colour = its colour attribute 1081. A null callback takes the
// graph's own callback and callback data, so the callback the resource binds gets the
// scroll events. Returns the control id, kNotAGraph (nothing changed) or kFailed
// (also for a control that already is a bar).
[[nodiscard]] int ScrollBar_ConvertFromGraph(int panel, int control, ui::CtrlCallback callback,
                                             void* callbackData);
// Gives the colour back to the graph and forgets the bar; the graph keeps its pixel
// styling and has no callback afterwards. The control id, or kFailed.
[[nodiscard]] int ScrollBar_RevertToGraph(int panel, int control);
// 0, kFailed, kValueOutOfRange (nothing stored), kBadAttribute, or the lock's code.
[[nodiscard]] int ScrollBar_SetAttribute(int panel, int control, int attribute, int value);
// 0 and the value at *value (attributes 8 and 9 as 0 or 1; unsigned values as their
// bits); kFailed, kBadAttribute, kValueOutOfRange for a null address, or the lock's
// code, with nothing stored.
[[nodiscard]] int ScrollBar_GetAttribute(int panel, int control, int attribute, int* value);
// One thumb-drag step from where the cursor is now; 0, or kFailed when no bar.
[[nodiscard]] int ScrollBar_Update(int panel, int control);

// ---- Inside the module (the tests reach the record through these) ----------------
namespace scrollbar {

// Parts of a bar (the hit part).
inline constexpr int kPartUpButton = 0;    // left / top
inline constexpr int kPartDownButton = 1;  // right / bottom
inline constexpr int kPartTrackUp = 2;     // track between the up button and the thumb
inline constexpr int kPartTrackDown = 3;   // track between the thumb and the down button
inline constexpr int kPartThumb = 4;
inline constexpr int kPartNone = 5;

inline constexpr int kFlagVertical = 1;
inline constexpr int kFlagProportional = 2;

// A held button or track repeats after this delay, then once per timer period.
inline constexpr std::int64_t kRepeatDelayUs = 500'000;
inline constexpr double kRepeatPeriodS = 0.05;

// One record per bar, the graph's callback data.
struct ScrollBarInfo {
    int flags = 0;  // kFlagVertical, kFlagProportional
    int panel = 0;
    int control = 0;
    int height = 0;  // control size in pixels
    int width = 0;
    int colour = 0;  // face colour 0xRRGGBB
    unsigned page = 10;
    unsigned minimum = 0;
    unsigned maximum = 100;
    unsigned position = 0;
    int thumbUpperEdge = -1;  // right / top end of the thumb; -1 while none is drawn
    int thumbLowerEdge = -1;  // left / bottom end
    ui::CtrlCallback callback = nullptr;
    int hitPart = kPartNone;
    util::DeferredFn repeatStep = nullptr;
    void* callbackData = nullptr;
    double thumbTravel = 0;  // pixels the thumb centre can move
    double thumbOrigin = 0;  // thumb centre at the minimum end (vertical: from the top)
    int clickOffset = 0;     // thumb middle minus the pressed pixel
    std::int64_t pressTimeUs = 0;
    int active = 0;  // 1 while the bar lives; guarded by the lock
    util::Lock lock = 0;
    int timer = 0;  // the timer control that paces the repeat

    bool vertical() const { return (flags & kFlagVertical) != 0; }
    bool proportional() const { return (flags & kFlagProportional) != 0; }
};

// Holding one keeps the record's memory while a call works on it, even when the bar
// is discarded meanwhile (its `active` then reads 0).
using ScrollBarRef = std::shared_ptr<ScrollBarInfo>;

// The live bar of a control: the record registered for this very control; nullptr
// otherwise. Touches no user-interface call, so other threads may ask.
ScrollBarRef GetScrollBarPtr(int panel, int control);
// Builds the record (lock taken, the caller releases it), makes its repeat timer,
// restyles the graph into a pixel surface and installs GraphCallback. nullptr when
// memory, the lock or the timer cannot be had; the graph is then untouched.
ScrollBarInfo* CreateScrollBarInfo(int panel, int control, int vertical, ui::CtrlCallback callback,
                                   void* callbackData, int height, int width, int colour);
// Ends the bar: inactive, queued calls cancelled, timer gone, the graph's callback
// removed, lock discarded, record freed once no call holds it any more.
void DiscardScrollBarInfo(ScrollBarInfo* info, bool lockHeld);

int GraphCallback(int panel, int control, int event, void* callbackData, std::intptr_t eventData1,
                  std::intptr_t eventData2);
int DoHitTest(const ScrollBarInfo& info, int c);
int GetThumbClickOffsetFromMiddle(const ScrollBarInfo& info, int c);
// One step for a part, if the cursor is still over it (the thumb always).
[[nodiscard]] int UpdateScrollBarPosition(ScrollBarInfo& info, int part);
// Clamps, asks the callback, stores and redraws. The result is the drawing's.
[[nodiscard]] int DoScrollAction(ScrollBarInfo& info, std::int64_t proposal, int event);
// One repeat step of a held part; data is the record, looked up before it is used.
void ScrollBarDeferredCall(void* data);

// Thumb geometry of the record's current values.
struct Thumb {
    int lower = -1, upper = -1;  // edges; -1 when no thumb is drawn
    int centre = -1;
    int half = 0;       // h
    double travel = 0;  // T
    double origin = 0;  // O
};
Thumb ThumbGeometry(const ScrollBarInfo& info);

[[nodiscard]] int DrawScrollBar(ScrollBarInfo& info);
[[nodiscard]] int DrawUpButton(const ScrollBarInfo& info);
[[nodiscard]] int DrawDownButton(const ScrollBarInfo& info);
// The arrow of a button whose outer end is at `outer` (along the bar), pointing away
// from the bar's middle.
[[nodiscard]] int DrawButtonArrow(const ScrollBarInfo& info, int outer, int direction);
[[nodiscard]] int DrawScrollBarThumb(ScrollBarInfo& info);
void GetHiliteAndShade(int face, int* light, int* dark);

}  // namespace scrollbar
