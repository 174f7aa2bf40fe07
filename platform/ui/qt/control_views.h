// The widget of one control: made for its kind, positioned at the model's top/left/
// width/height in the panel's client area, refreshed from the model with signals
// blocked (a value set by code raises no input), and posting user input to the model.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/ui/model.h"

class QLabel;

namespace ui::qt {

class ControlView : public QObject {
  public:
    // inToolbar: the ring of a toolbar (placed by the toolbar, not by top/left).
    ControlView(const Control& c, QWidget* parent, bool inToolbar, bool progressBar);
    ~ControlView() override;
    void Update(const Control& c);
    QWidget* Body() const { return body_; }
    // The widget that takes the keyboard focus for the control.
    QWidget* FocusWidget() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build(const Control& c, QWidget* parent);
    void WatchInput(QWidget* w);
    void PostPress();
    void PostRelease(bool inside);
    void PostNumber(double v, bool commit);
    void PostText(const QString& text, bool commit);
    void PostIndex(int index);

    int panel_, id_;
    ControlKind kind_;
    bool inToolbar_, progressBar_;
    QPointer<QWidget> body_;
    QPointer<QLabel> label_;
    QPointer<QWidget> entry_;  // knob's number field, ring arrows
    std::string lastLabel_;
    std::string postedText_;
};

}  // namespace ui::qt
