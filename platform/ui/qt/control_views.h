// The widget of one control: made for its kind, positioned at the model's top/left/
// width/height in the panel's client area, refreshed from the model with signals
// blocked (a value set by code raises no input), and posting user input to the model.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/ui/model.h"

class QKeyEvent;
class QLabel;
class QWheelEvent;

namespace ui::qt {

class NumberEntry;

class ControlView : public QObject {
  public:
    // inToolbar: the ring of a toolbar (placed by the toolbar, not by top/left).
    ControlView(const Control& c, QWidget* parent, bool inToolbar, bool progressBar);
    ~ControlView() override;
    // scale: how much larger than made the window is drawn (1 = as made).
    void Update(const Control& c, double scale = 1.0);
    QWidget* Body() const { return body_; }
    // The widget that takes the keyboard focus for the control: for a slide the part
    // that had it last (the slider or its display, each a Tab stop of its own).
    QWidget* FocusWidget() const;
    // The keyboard comes to the control by Tab (`last` false: its first stop) or by
    // Shift+Tab (true: its last stop), unless Qt's focus is in the control already.
    void EnterByTab(bool last);
    // Tab (or Shift+Tab) from `watched` to the control's other stop, when it has one
    // that way: true when the focus moved within the control.
    bool TabWithin(QObject* watched, bool backward);
    // Hands what the user typed into an entry to the model (always: also when nothing
    // was typed, as Enter does). A number field with text that is no number shows its
    // value again instead.
    void FinishEdit(bool always);
    // True for input on this control itself (which does not end its entry).
    bool Owns(const InputEvent& event) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build(const Control& c, QWidget* parent);
    void WatchInput(QWidget* w);
    // Whether the user can see the control (its window is up).
    bool Shown() const;
    void PostPress();
    void PostRelease(bool inside);
    void PostNumber(double v, bool commit);
    void PostText(const QString& text, bool commit);
    void PostIndex(int index);
    void PostKey(int code);
    void PostStep(int code);
    bool SlideKey(QObject* watched, QKeyEvent* ev);
    void SlideWheel(QWheelEvent* ev);
    void MarkPending();
    void Unpend();
    NumberEntry* Entry() const;
    // A slide's display takes the focus (not an indicator's, not dimmed).
    bool DisplayTakesFocus() const;
    // Qt's focus is on one of the control's widgets.
    bool HasQtFocus() const;
    void ConnectEntry(NumberEntry* entry);
    void ShowNumber(const Control& c);

    int panel_, id_;
    ControlKind kind_;
    bool inToolbar_, progressBar_;
    QPointer<QWidget> body_;
    QPointer<QLabel> label_;
    QPointer<QWidget> entry_;   // number field of a knob or slide, ring arrows
    bool displayStop_ = false;  // a slide's display, not its slider, had the focus last
    std::string lastLabel_;
    // What the model showed last: a value set from code replaces a pending entry, an
    // unchanged one (a control repainted for its label or dimming) does not.
    std::string shownText_;
    double shownNumber_ = 0.0;
    bool pending_ = false;  // typed into and not yet handed over
    double scale_ = 1.0;
    int wheel_ = 0;  // a slide's wheel turn not yet a whole notch
};

// Ends every entry the user is typing in, before `cause` (input elsewhere) is queued;
// nullptr ends them all.
void FinishPendingEdits(const InputEvent* cause);

}  // namespace ui::qt
