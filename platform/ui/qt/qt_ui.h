// The Qt 6 window of the user-interface layer: draws the model in real windows and
// turns real mouse and keyboard input into the model's input events. The model's
// dispatcher stays the only place that runs callbacks.
#pragma once

class QWidget;

namespace ui::qt {

// Creates the QApplication (when none exists) and installs the Qt backend. Negative
// when no display can be opened.
[[nodiscard]] int Initialize(int argc, char** argv);
// Removes the backend and every window; the QApplication made by Initialize is freed.
void Shutdown();

// For tests and the benchmark: bring every model change to the widgets now (no
// callbacks run), and the widgets that show a panel or a control.
void SyncNow();
// The outer widget of a panel (its own window for top-level panels and pop-ups, the
// frame inside the parent otherwise); nullptr when the panel is unknown.
QWidget* PanelWidget(int panel);
// The client area of a panel (controls sit in it at their top/left).
QWidget* PanelClient(int panel);
// The widget that shows a control (its body, without the label).
QWidget* ControlWidget(int panel, int control);

}  // namespace ui::qt
