// The test driver: a test acts on the user interface as a user would and sees what a
// user would see. It replaces the backend while it lives, installs a virtual clock
// (the one clock of util: timers, Delay, Timer, DateStr and TimeStr all read it) and
// answers every pop-up from a script queued before the action. An unexpected pop-up
// fails the test with its title and text.
//
//   ui::testing::Driver d;
//   d.ExpectMessage("Fehler #802201", "INI-Datei nicht gefunden");
//   d.Click(panel, MAINPANEL_INFO);
//
// Actions called at the top of a test dispatch at once; actions called inside a
// Then() step (run while the program waits for input, e.g. in GetUserEvent) only
// queue their input for the waiting loop.
#pragma once

#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/graph.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"

namespace ui::testing {

using TextMatcher = ::testing::Matcher<const std::string&>;

class Driver : public HeadlessBackend {
  public:
    Driver();
    ~Driver() override;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // ---- acting ------------------------------------------------------------------
    void Click(int panel, int control);                      // press and release
    void Press(int panel, int control);                      // left click event only
    void Release(int panel, int control);                    // commit of a pressed button or toggle
    void EnterNumber(int panel, int control, double value);  // type a number + Enter
    void EnterText(int panel, int control, const std::string& text);
    void SelectIndex(int panel, int control, int index);  // turn a ring
    void SelectLabel(int panel, int control, const std::string& label);
    void Turn(int panel, int control, const std::vector<double>& steps);  // knob, slide
    void ChooseMenu(int panel, int item);  // item of the panel's menu bar
    void PressKey(int panel, int keyCode);
    void Focus(int panel, int control);
    void ClosePanel(int panel);
    void ResizePanel(int panel, int width, int height);
    // Press at the first point, move through the rest, release at the last.
    void DragGraphCursor(int panel, int control,
                         const std::vector<std::pair<double, double>>& points);
    void ClickToolbar(int toolbar, int index);  // a toolbar button, toggle or radio item
    void Post(InputEvent event);                // any raw input
    // Advances the virtual clock; every timer ticks at its due time in between. Inside
    // a Then() step the waiting loop advances it before it takes the next step. Inside
    // a callback time passes and nothing runs (as util::Delay there does).
    void Advance(double seconds);
    // The virtual clock: its local date and time (SetLocalTime, OnLocalTimeRead).
    util::VirtualClock& Clock() { return clock_; }
    // Dispatches what is queued or due.
    void RunPending();

    // ---- the mouse as the program polls it ---------------------------------------
    // Position relative to the panel's client area; button state.
    void MoveMouse(int panel, int x, int y);
    void SetLeftButton(bool down);
    // Button states returned by the next polls, one per poll. When none are scripted,
    // polls alternate released / pressed so that a "wait for release, then for a
    // click" loop ends.
    void ScriptMouseButton(const std::vector<bool>& states);
    int MousePolls() const { return mousePolls_; }

    // ---- seeing ------------------------------------------------------------------
    double Number(int panel, int control) const;
    int Int(int panel, int control) const;
    std::string Text(int panel, int control) const;
    std::string Label(int panel, int control) const;
    int Index(int panel, int control) const;
    std::string ItemLabel(int panel, int control) const;  // label of the current item
    bool Dimmed(int panel, int control) const;
    bool PanelVisible(int panel) const;
    std::string Title(int panel) const;
    bool Checked(int panel, int item) const;  // menu item of the panel's bar
    bool MenuDimmed(int panel, int item) const;
    std::string MenuLabel(int panel, int item) const;
    int ActivePopup() const;  // innermost installed pop-up, 0 = none
    // The plots a graph shows now (deleted ones left out), and its whole model.
    std::vector<Plot> Plots(int panel, int control) const;
    const GraphModel* Graph(int panel, int control) const;
    int DrawCount() const { return HeadlessBackend::DrawCount(); }
    int Cursor() const { return CurrentMouseCursor(); }
    // Called on every ProcessDrawEvents (to see what reached the screen while blocked).
    void OnDraw(std::function<void()> fn) { onDraw_ = std::move(fn); }

    // ---- refused calls ---------------------------------------------------------
    // A refused call of the layer (ui::SetErrorHook) fails the test with its name and
    // arguments unless the test expects it. While the returned object lives, refusals of
    // `call` with `result` (0: any code) are accepted; at its end it fails the test when
    // none came.
    //   {
    //       auto refused = d.ExpectRefusal("SetCtrlVal", ui::err::kInvalidControl);
    //       EXPECT_EQ(ui::SetCtrlVal(panel, 99, 1), ui::err::kInvalidControl);
    //   }
    class Refusal {
      public:
        Refusal(Driver& driver, std::string call, int result);
        ~Refusal();
        Refusal(const Refusal&) = delete;
        Refusal& operator=(const Refusal&) = delete;
        int Count() const { return seen_; }  // refusals accepted so far

      private:
        friend class Driver;
        Driver& driver_;
        std::string call_;
        int result_;
        int seen_ = 0;
    };
    [[nodiscard]] Refusal ExpectRefusal(std::string call, int result = 0) {
        return Refusal(*this, std::move(call), result);
    }
    // Every refusal so far, expected or not.
    const std::vector<RefusedCall>& Refused() const { return refused_; }

    // ---- pop-up script (strictly in order) --------------------------------------
    void ExpectMessage(TextMatcher title, TextMatcher text = ::testing::_);
    void AnswerGeneric(TextMatcher title, int button);
    // Answers with the button Enter (key::kEnter) or Escape (key::kEscape) chooses.
    void AnswerGenericKey(TextMatcher title, int keyCode);
    void AnswerFileSelect(std::string path, int result);
    void AnswerFileSelect(TextMatcher title, std::string path, int result);
    void AnswerPopupMenu(int item);  // 0 = dismissed
    // Runs fn when the program next waits for input (GetUserEvent, a nested loop).
    void Then(std::function<void()> fn);
    bool ScriptDone() const { return script_.empty(); }

    struct Shown {
        std::string kind;  // "message", "generic", "file", "menu"
        std::string title, text;
        GenericPopupSpec generic;
        FileSelectSpec file;
    };
    const std::vector<Shown>& PopupsShown() const { return shown_; }

    // ---- Backend ----------------------------------------------------------------
    Wait WaitForInput(int timeoutMs) override;
    void MessagePopup(const std::string& title, const std::string& text) override;
    int GenericMessagePopup(const GenericPopupSpec& spec) override;
    FileSelectAnswer FileSelectPopup(const FileSelectSpec& spec) override;
    int RunPopupMenu(int menuBar, int menu, int panel, int top, int left) override;
    MouseState GetMouseState(int panel, int control) override;
    void ProcessDrawEvents() override;

  private:
    struct Step {
        enum Kind { kMessage, kGeneric, kGenericKey, kFile, kMenu, kThen } kind;
        TextMatcher title = ::testing::_;
        TextMatcher text = ::testing::_;
        int answer = 0;
        std::string path;
        std::function<void()> fn;
    };
    bool Nested() const;
    void Act(InputEvent e);
    void RunSafely();
    const Control* Ctl(int panel, int control) const;
    Step* Front(Step::Kind kind, const std::string& title, const std::string& text);

    void OnRefusal(const RefusedCall& refused);

    util::VirtualClock clock_;
    util::ScopedClock clockInstalled_{clock_};
    ErrorHook previousHook_;
    std::vector<Refusal*> expected_;
    std::vector<RefusedCall> refused_;
    std::deque<Step> script_;
    std::vector<Shown> shown_;
    std::deque<bool> mouseScript_;
    bool alternate_ = false;
    int mousePolls_ = 0;
    std::function<void()> onDraw_;
    int waitingDepth_ = 0;
    std::int64_t advanceTargetUs_ = -1;  // Advance() asked inside a waiting loop
};

// Thrown (after a test failure) when the program waits for input that the script
// never provides, so that the waiting loop ends instead of hanging the test.
struct ScriptExhausted {};

}  // namespace ui::testing
