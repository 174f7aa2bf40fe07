// The user-interface layer the program's windows stand on: panels from the resource
// file, controls with typed values, menu bars, pop-ups, timers and the event loop.
//
// Rules the program relies on:
// - Setting a value or attribute from code never runs a callback (DiscardCtrl and
//   DiscardPanel send event::kDiscard, the one exception).
// - Only the dispatcher runs callbacks: RunUserInterface, GetUserEvent and the test
//   driver. Blocking calls (serial waits, Delay, ProcessDrawEvents, progress, mouse
//   polls) run none; input made meanwhile waits in the queue.
// - Timers tick between events, also on hidden and never shown panels, never during a
//   blocking callback, and a timer whose callback runs does not tick again inside it.
// - Deferred calls (util::PostDeferredCallToThread) run between events, one pass per
//   event, so a call that posts itself again interleaves with queued input.
// - While a pop-up is installed (InstallPopup) input for other panels is dropped.
// - Dimmed controls and dimmed menu items take no input; choosing a menu item never
//   changes its check mark.
// - Every refused call is reported to the error hook (SetErrorHook), and every call
//   comes from the thread that started the interface (checked in debug builds).
// Strings are UTF-8. Results: 0 (or a handle/id) on success, an err:: code otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/events.h"
#include "platform/ui/ids.h"

namespace ui {

// ---- Run-time ----------------------------------------------------------------------
// Prepares the layer (the backend factory, if one was set, makes the backend) and makes
// the calling thread the user-interface thread.
[[nodiscard]] int InitUserInterface(int argc, char** argv);
using BackendFactory = class Backend* (*)(int argc, char** argv);
void SetBackendFactory(BackendFactory factory);
// Empties the input queue and the pop-up stack and discards every panel (their
// discard events run) and menu bar; registered callback names stay. For tests.
void ResetUserInterface();
// Message of the last failed LoadPanel (file and line), empty after a success.
const std::string& LastErrorMessage();
// Relative resource paths are first looked up in this directory (empty = current dir).
void SetResourceDirectory(const std::string& directory);

// ---- Refused calls ------------------------------------------------------------------
// A call the program makes that returns a negative err:: code (bad panel, control,
// menu, attribute, value, index, a resource that does not load, ...) goes to the error
// hook once, with its name and arguments; calls the layer makes of itself on the way
// are not reported apart. The pop-ups' own answers are not refusals: a file selection
// that failed is the dialog's result, which the program handles.
struct RefusedCall {
    std::string call;       // "SetCtrlVal"
    std::string arguments;  // "3, 99, 1": numbers, "texts", 'c'haracters, pointers
    int result = 0;         // the code the call returned
    // "SetCtrlVal(3, 99, 1) refused: -5 (no such control)"
    std::string Text() const;
};
using ErrorHook = std::function<void(const RefusedCall&)>;
// Installs the hook and returns the one it replaces. An empty hook restores the
// default, which writes Text() as one line to stderr. The test driver installs one
// that fails the test (Driver::ExpectRefusal).
ErrorHook SetErrorHook(ErrorHook hook);
// What an err:: code means, in a few words ("no such control").
const char* ErrorName(int code);

// ---- Callback registry: the names the resource binds ----------------------------
void RegisterCallback(const std::string& name, CtrlCallback callback);
void RegisterMenuCallback(const std::string& name, MenuCallback callback);
CtrlCallback FindCallback(const std::string& name);
MenuCallback FindMenuCallback(const std::string& name);
// Forgets every registered name; tests start from an empty registry, so that no test
// passes on a name another test registered.
void ClearCallbackRegistry();

// ---- Event loop ---------------------------------------------------------------------
// Dispatches until QuitUserInterface; returns its code (or -1 when no input can ever
// come, headless only).
int RunUserInterface();
// Ends RunUserInterface after the running callback returns.
void QuitUserInterface(int code);
// Dispatches like the main loop and returns the next commit: event::kCommit with
// *panel and *control set (also for controls without a callback). wait = 0 returns 0
// at once when nothing is queued. Menu choices run their callbacks and are not returned.
int GetUserEvent(int wait, int* panel, int* control);
// Redraws what changed; runs no callback.
void ProcessDrawEvents();
// Dispatches everything that is queued or due now without waiting; returns how many
// events ran. For the test driver and backends that own the loop.
int ProcessPendingEvents();

// ---- Panels -------------------------------------------------------------------------
// Loads panel resourceId of the resource file; parent 0 = top level. Each call makes a
// new independent instance. Negative on failure (see LastErrorMessage).
[[nodiscard]] int LoadPanel(int parent, const std::string& file, int resourceId);
[[nodiscard]] int NewPanel(int parent, const std::string& title, int top, int left, int height,
                           int width);
int DiscardPanel(int panel);
int DisplayPanel(int panel);
int HidePanel(int panel);
int SetPanelPos(int panel, int top, int left);
int SetPanelSize(int panel, int height, int width);
int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, double value);
int SetPanelAttribute(int panel, int attribute, const std::string& value);
int SetPanelAttribute(int panel, int attribute, const char* value);
int SetPanelAttribute(int panel, int attribute, CtrlCallback value);
int SetPanelAttribute(int panel, int attribute, void* value);
int GetPanelAttribute(int panel, int attribute, int* value);
int GetPanelAttribute(int panel, int attribute, double* value);
int GetPanelAttribute(int panel, int attribute, std::string* value);
int GetPanelAttribute(int panel, int attribute, CtrlCallback* value);
int GetPanelAttribute(int panel, int attribute, void** value);
int GetPanelMenuBar(int panel);  // menu bar handle, 0 = none, negative = bad panel
int SetPanelMenuBar(int panel, int menuBar);
int InstallPanelCallback(int panel, CtrlCallback callback, void* callbackData);

// Modal pop-ups. InstallPopup shows the panel and returns at once; the normal loop (or
// GetUserEvent) drives it. RemovePopup(0) removes the innermost, (1) all.
int InstallPopup(int panel);
int RemovePopup(int all);

// ---- Controls -----------------------------------------------------------------------
// Creates a control on a panel; returns its id (next tab position + 1).
[[nodiscard]] int NewCtrl(int panel, ControlKind kind, const std::string& label, int top, int left);
int DiscardCtrl(int panel, int control);
int InstallCtrlCallback(int panel, int control, CtrlCallback callback, void* callbackData);

int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, char value);
int SetCtrlVal(int panel, int control, const std::string& value);
int SetCtrlVal(int panel, int control, const char* value);
int GetCtrlVal(int panel, int control, int* value);
int GetCtrlVal(int panel, int control, double* value);
int GetCtrlVal(int panel, int control, char* value);  // one character (char rings)
int GetCtrlVal(int panel, int control, std::string* value);
// Restores the resource default value.
int DefaultCtrl(int panel, int control);

int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, const std::string& value);
int SetCtrlAttribute(int panel, int control, int attribute, const char* value);
int SetCtrlAttribute(int panel, int control, int attribute, CtrlCallback value);
int SetCtrlAttribute(int panel, int control, int attribute, void* value);
int GetCtrlAttribute(int panel, int control, int attribute, int* value);
int GetCtrlAttribute(int panel, int control, int attribute, double* value);
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value);
int GetCtrlAttribute(int panel, int control, int attribute, CtrlCallback* value);
int GetCtrlAttribute(int panel, int control, int attribute, void** value);

// Rings and lists.
int SetCtrlIndex(int panel, int control, int index);
int GetCtrlIndex(int panel, int control, int* index);
int ClearListCtrl(int panel, int control);
// index -1 appends.
int InsertListItem(int panel, int control, int index, const std::string& label, int value);
int InsertListItem(int panel, int control, int index, const std::string& label, double value);
int InsertListItem(int panel, int control, int index, const std::string& label, char value);
int InsertListItem(int panel, int control, int index, const std::string& label,
                   const std::string& value);
int DeleteListItem(int panel, int control, int index, int count);
int GetNumListItems(int panel, int control, int* count);
int GetLabelFromIndex(int panel, int control, int index, std::string* label);
int GetValueFromIndex(int panel, int control, int index, int* value);
int GetValueFromIndex(int panel, int control, int index, double* value);
int GetValueFromIndex(int panel, int control, int index, char* value);
int GetValueFromIndex(int panel, int control, int index, std::string* value);
int GetIndexFromValue(int panel, int control, int* index, int value);
int GetIndexFromValue(int panel, int control, int* index, double value);
int GetIndexFromValue(int panel, int control, int* index, char value);

// Text boxes: hard lines separated by "\n"; an empty box has no lines.
int ResetTextBox(int panel, int control, const std::string& text);
int GetNumTextBoxLines(int panel, int control, int* lines);
int GetTextBoxLineLength(int panel, int control, int line, int* length);  // characters
int GetTextBoxLine(int panel, int control, int line, std::string* text);

// ---- Menus --------------------------------------------------------------------------
// panel 0 makes a free bar (for RunPopupMenu).
[[nodiscard]] int NewMenuBar(int panel);
int DiscardMenuBar(int menuBar);
// before = id to insert before, -1 = at the end. Return the new id.
[[nodiscard]] int NewMenu(int menuBar, const std::string& label, int before);
[[nodiscard]] int NewMenuItem(int menuBar, int menu, const std::string& label, int before,
                              int shortcut, MenuCallback callback, void* callbackData);
[[nodiscard]] int NewSubMenu(int menuBar, int item);
int InsertSeparator(int menuBar, int menu, int before);
int SetMenuBarAttribute(int menuBar, int item, int attribute, int value);
int SetMenuBarAttribute(int menuBar, int item, int attribute, const std::string& value);
int SetMenuBarAttribute(int menuBar, int item, int attribute, const char* value);
int SetMenuBarAttribute(int menuBar, int item, int attribute, MenuCallback value);
int SetMenuBarAttribute(int menuBar, int item, int attribute, void* value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, int* value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, std::string* value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, MenuCallback* value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, void** value);
// Shows the menu at (top, left) of the panel and blocks until an item is chosen
// (its id) or the menu is dismissed (0). Runs no callback.
int RunPopupMenu(int menuBar, int menu, int panel, int top, int left);

// ---- Pop-ups ------------------------------------------------------------------------
// Modal, one OK button; "\n" breaks lines.
int MessagePopup(const std::string& title, const std::string& text);
// Returns the 1-based button number. enterButton/escapeButton/focusButton are 1..3 or
// kNoButton; button3 may be empty (and button2) for fewer buttons.
int GenericMessagePopup(const std::string& title, const std::string& text,
                        const std::string& button1, const std::string& button2,
                        const std::string& button3, int enterButton, int escapeButton,
                        int focusButton);
// 0 cancelled, 1 existing file, 2 new file, negative on failure. With restrictExtension
// a chosen name without the extension of defaultSpec gets it appended.
int FileSelectPopup(const std::string& defaultDirectory, const std::string& defaultSpec,
                    const std::string& typeList, const std::string& title, FileButton button,
                    int restrictExtension, int restrictDirectory, int allowCancel,
                    int allowMakeDirectory, std::string* path);

// ---- Mouse --------------------------------------------------------------------------
// Live mouse position relative to the panel (control 0) or to the control, and the
// button state; works while nothing is dispatched.
int GetRelativeMouseState(int panel, int control, int* x, int* y, int* leftDown, int* rightDown,
                          int* modifiers);
int SetMouseCursor(int style);
int GetMouseCursor(int* style);

// The busy cursor while the program waits for the box in a blocking exchange: shown
// over the style SetMouseCursor set for as long as a WaitCursor lives (they nest), so
// every road out of the wait restores the cursor.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
// True while a WaitCursor lives.
bool WaitCursorShown();

}  // namespace ui
