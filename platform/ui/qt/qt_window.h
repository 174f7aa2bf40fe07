// The window the Qt tests act on: the every-kind panel shown offscreen, and the
// events its callbacks saw.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/ui/graph_api.h"
#include "platform/ui/model.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace qt_test {

using namespace ui;

// One record per callback call. `x` and `y` stay 0 unless the control is a graph; then they hold
// its cursor 1 position at the time of the call.
struct Seen {
    int panel, control, event;
    double x, y;
    std::intptr_t data1;
};
// Filled by the callbacks and cleared in each `SetUp`, so a test sees only its own events.
inline std::vector<Seen> gEvents;
inline std::vector<int> gMenus;

// Optional extra action, run after the event is recorded. `TearDown` clears it so it cannot run in
// the next test.
inline std::function<void(int, int, int)> gHook;
// Registered under the control, graph and panel callback names, so all three kinds land in
// `gEvents`.
inline int CtrlCb(int panel, int control, int event, void*, std::intptr_t data1, std::intptr_t) {
    Seen s{panel, control, event, 0, 0, data1};
    if (FindGraph(panel, control))
        (void)GetGraphCursor(panel, control, 1, &s.x, &s.y);
    gEvents.push_back(s);
    if (gHook)
        gHook(panel, control, event);
    return 0;
}
inline void MenuCb(int, int item, void*, int) {
    gMenus.push_back(item);
}

inline QColor ToColor(int rgb) {
    // Splits 0xRRGGBB, so 0x102030 gives (16, 32, 48).
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class QtWindow : public ::testing::Test {
  protected:
    // Runs once per suite; a negative result from `Initialize` (no display) fails the whole suite.
    static void SetUpTestSuite() { ASSERT_EQ(qt::Initialize(0, nullptr), 0); }
    void SetUp() override {
        ResetUserInterface();
        RegisterCallback("Alle_Ctrl", CtrlCb);
        RegisterCallback("Alle_Graph", CtrlCb);
        RegisterCallback("Alle_Panel", CtrlCb);
        RegisterMenuCallback("Alle_Menu", MenuCb);
        gEvents.clear();
        gMenus.clear();
        panel_ = LoadPanel(0, DMV7_QT_TESTDATA "/every_kind.uir", 1);
        ASSERT_GT(panel_, 0) << LastErrorMessage();
        ASSERT_EQ(DisplayPanel(panel_), 0);
        // Brings the model to the widgets and lets Qt process the show before the test acts.
        qt::SyncNow();
        QApplication::processEvents();
    }
    void TearDown() override {
        gHook = nullptr;
        ResetUserInterface();
    }

    int Ctrl(const char* name) {
        // Linear search by name; a missing name adds a non-fatal failure and returns 0.
        const Panel* p = FindPanel(panel_);
        for (auto& [id, c] : p->controls)
            if (c->name == name)
                return id;
        ADD_FAILURE() << "no control " << name;
        return 0;
    }
    QImage Grab() {
        // Syncs first, so the image shows the current model. When DMV7_QT_SHOTS is set, it also
        // saves a PNG named after the test.
        qt::SyncNow();
        QWidget* w = qt::PanelWidget(panel_);
        QImage img = w->grab().toImage();
        if (const char* dir = std::getenv("DMV7_QT_SHOTS"))
            img.save(QDir(dir).filePath(QString("%1.png").arg(
                ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        return img;
    }
    // A point of a control in the grabbed image of the panel.
    QPoint At(int control, QPoint offset) {
        // `offset` is measured from the top-left of the control's body widget; the result is in
        // panel-widget coordinates, the same as pixels of `Grab()`.
        QWidget* w = qt::ControlWidget(panel_, control);
        return w->mapTo(qt::PanelWidget(panel_), offset);
    }
    int panel_ = 0;
};

}  // namespace qt_test
