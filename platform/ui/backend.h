// What a drawing side implements. The model tells it what changed (cheap dirty
// marks), asks it to draw, to wait for input, to run the blocking pop-ups and to report
// the live mouse. A backend never runs application callbacks: it only queues input
// with PostInput. The headless backend is the default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/ids.h"

namespace ui {

struct Change {
    enum class Kind {
        kPanelCreated,
        kPanelChanged,    // attributes, title, visibility, size, position
        kPanelDiscarded,  // sent before the panel is freed
        kControlCreated,
        kControlChanged,  // value, label, attributes, items, graph contents
        kControlDiscarded,
        kMenuBarChanged,  // any entry of the bar (also created)
        kMenuBarDiscarded,
        kPopupsChanged,  // InstallPopup / RemovePopup
    };
    Kind kind = Kind::kPanelChanged;
    int panel = 0;
    int control = 0;
    int menuBar = 0;
};

struct GenericPopupSpec {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;  // 1..3 labels; the answer is 1-based
    int enterButton = 1;               // answered by Enter (kNoButton = none)
    int escapeButton = kNoButton;      // answered by Escape
    int focusButton = 1;               // has the keyboard focus
};

struct FileSelectSpec {
    std::string defaultDirectory;
    std::string defaultFileSpec;  // "*.dmo"
    std::string typeList;         // "*.dmo" or empty
    std::string title;
    FileButton button = FileButton::kOk;
    bool restrictToExtension = false;
    bool restrictDirectory = false;
    bool allowCancel = true;
    bool allowMakeDirectory = true;
};

struct FileSelectAnswer {
    int result = 0;    // 0 cancelled, 1 existing file, 2 new file, negative failure
    std::string path;  // UTF-8
};

struct MouseState {
    int x = 0, y = 0;  // relative to the panel's client area or the control's origin
    bool leftDown = false;
    bool rightDown = false;
    bool shift = false, ctrl = false;
};

class Backend {
  public:
    virtual ~Backend() = default;

    virtual void Notify(const Change& change) { (void)change; }
    // Bring every dirty mark to the screen now; never queues callbacks to run.
    virtual void ProcessDrawEvents() {}

    enum class Wait {
        kDone,       // input was queued, the time-out passed or the wait was a poll
        kExhausted,  // no input can ever come (headless without a script)
    };
    // Waits until input is queued or timeoutMs passes (-1 = no limit, 0 = only take
    // what is there). Queues input with PostInput.
    virtual Wait WaitForInput(int timeoutMs) = 0;

    virtual void MessagePopup(const std::string& title, const std::string& text) = 0;
    // Returns the 1-based number of the button chosen.
    virtual int GenericMessagePopup(const GenericPopupSpec& spec) = 0;
    virtual FileSelectAnswer FileSelectPopup(const FileSelectSpec& spec) = 0;
    // Shows menu `menu` of `menuBar` at (top, left) of `panel`; returns the chosen item
    // id or 0 when dismissed.
    virtual int RunPopupMenu(int menuBar, int menu, int panel, int top, int left) = 0;

    // Live mouse state, also while the model dispatches nothing (mouse polls).
    virtual MouseState GetMouseState(int panel, int control) = 0;
    virtual void SetMouseCursor(int style) { (void)style; }
    // The busy cursor over the style (a blocking exchange runs); the model draws
    // right after it is switched on.
    virtual void ShowWaitCursor(bool on) { (void)on; }
    // Size of a text as drawn in the control font ("\n" breaks lines).
    virtual void MeasureText(const std::string& text, int* width, int* height);
};

// The default backend: draws nothing, keeps a mouse state, answers pop-ups with their
// default (MessagePopup: OK, generic: the Enter button, file: cancel, menu: none) and
// writes each pop-up to stderr. Its waits never block when nothing can come.
class HeadlessBackend : public Backend {
  public:
    Wait WaitForInput(int timeoutMs) override;
    void MessagePopup(const std::string& title, const std::string& text) override;
    int GenericMessagePopup(const GenericPopupSpec& spec) override;
    FileSelectAnswer FileSelectPopup(const FileSelectSpec& spec) override;
    int RunPopupMenu(int menuBar, int menu, int panel, int top, int left) override;
    MouseState GetMouseState(int panel, int control) override;
    void SetMouseCursor(int style) override { cursorStyle_ = style; }
    void ProcessDrawEvents() override { ++drawCount_; }

    // Mouse position in screen coordinates (panel client areas start at PanelOrigin).
    void SetMouse(int screenX, int screenY, bool leftDown);
    int DrawCount() const { return drawCount_; }
    int CursorStyle() const { return cursorStyle_; }

  protected:
    int mouseX_ = 0, mouseY_ = 0;
    bool mouseLeft_ = false;
    int drawCount_ = 0;
    int cursorStyle_ = cursor::kNormal;
};

// Installs the backend (not owned); nullptr = the built-in headless backend.
void SetBackend(Backend* backend);
Backend& CurrentBackend();

// Queues one input event; drops it when a pop-up is installed and the event is for a
// panel outside it. Callable from a backend at any time (also during a blocking call).
void PostInput(InputEvent event);
// Number of queued input events.
std::size_t PendingInputCount();

}  // namespace ui
