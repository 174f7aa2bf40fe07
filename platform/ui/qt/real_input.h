// Real input for the Qt window's tests: mouse and keys through the windows (as the
// window system delivers them, so Qt moves the focus and activates as it would), the
// help pop-up as the program shows it, and a timer that acts on a modal window.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>

#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace ui::qt::testing {

inline QWindow* WindowOf(QWidget* w) {
    return w->window()->windowHandle();
}

// Lets Qt deliver what was sent, the model dispatch it and the window show the result.
inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        (void)ProcessPendingEvents();
        SyncNow();
    }
}

// A click at `at` of the widget (its middle by default).
inline void Click(QWidget* w, QPoint at = {}) {
    if (at.isNull())
        at = w->rect().center();
    QTest::mouseClick(WindowOf(w), Qt::LeftButton, {}, w->mapTo(w->window(), at));
}

// Keys go to a window, as the window system sends them ("\n" is Enter).
inline void Type(QWindow* win, const std::string& text) {
    for (char ch : text) {
        if (ch == '\n')
            QTest::keyClick(win, Qt::Key_Return);
        else
            QTest::keyClick(win, ch);
    }
}

// Acts on a modal window while it is up (timers run inside its loop), again and again:
// a click may come while the help pop-up still waits for the release.
class Closer {
  public:
    explicit Closer(std::function<void()> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { act_(); });
        timer_.start(10);
    }

  private:
    std::function<void()> act_;
    QTimer timer_;
};

// The help pop-up as the program shows it: a frameless pop-up of `parent` with the text,
// polling the mouse for the release of the click that asked and then the next press.
inline void HelpPopup(int parent, const std::string& text) {
    int popup = NewPanel(parent, "", 60, 60, 40, 160);
    (void)SetPanelAttribute(popup, attr::kTitleBarVisible, 0);
    int ctrl = NewCtrl(popup, ControlKind::kTextMessage, "", 5, 5);
    (void)SetCtrlVal(popup, ctrl, text);
    (void)InstallPopup(popup);
    ProcessDrawEvents();
    auto down = [popup] {
        int x = 0, y = 0, left = 0, right = 0, mods = 0;
        (void)GetRelativeMouseState(popup, 0, &x, &y, &left, &right, &mods);
        return left != 0;
    };
    // A test must not hang here when no click comes.
    QElapsedTimer t;
    t.start();
    while (down() && t.elapsed() < 5000)
        QTest::qSleep(5);
    while (!down() && t.elapsed() < 5000)
        QTest::qSleep(5);
    (void)RemovePopup(0);
    (void)DiscardPanel(popup);
}

}  // namespace ui::qt::testing
