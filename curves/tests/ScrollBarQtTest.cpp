// The scroll bar in the Qt window (offscreen): the pixels a user sees and what real
// mouse presses and keys do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <utility>
#include <vector>

#include "curves/ScrollBar.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace {

using namespace scrollbar;

std::vector<std::pair<int, std::intptr_t>> gEvents;
int Record(int, int, int event, void*, std::intptr_t proposal, std::intptr_t) {
    gEvents.emplace_back(event, proposal);
    return 0;
}

const QColor kFace(0xC0, 0xC0, 0xC0), kLight(0xF0, 0xF0, 0xF0), kDark(0x90, 0x90, 0x90),
    kBlack(0, 0, 0);

class ScrollBarWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(ui::qt::Initialize(0, nullptr), 0); }
    void SetUp() override {
        ui::ResetUserInterface();
        gEvents.clear();
        panel_ = ui::NewPanel(0, "Rollbalken", 50, 50, 260, 300);
        ASSERT_GT(panel_, 0);
        bar_ = ui::NewCtrl(panel_, ui::ControlKind::kGraph, "Balken", 20, 20);
        ASSERT_EQ(ui::SetCtrlAttribute(panel_, bar_, ui::attr::kWidth, 200), 0);
        ASSERT_EQ(ui::SetCtrlAttribute(panel_, bar_, ui::attr::kHeight, 16), 0);
        ASSERT_EQ(ScrollBar_ConvertFromGraph(panel_, bar_, Record, nullptr), bar_);
        ASSERT_EQ(ScrollBar_SetAttribute(panel_, bar_, kAttrProportional, 0), 0);
        ASSERT_EQ(ScrollBar_SetAttribute(panel_, bar_, kAttrPosition, 50), 0);
        ASSERT_EQ(ui::DisplayPanel(panel_), 0);
        ui::qt::SyncNow();
        QApplication::processEvents();
    }
    void TearDown() override { ui::ResetUserInterface(); }

    QWidget* Widget() { return ui::qt::ControlWidget(panel_, bar_); }
    QImage Grab() {
        ui::qt::SyncNow();
        return Widget()->grab().toImage();
    }
    // Axis unit (x, y) of the bar is pixel column 1 + x, row 15 - y of its widget.
    static QPoint Pixel(int x, int y) { return {1 + x, 15 - y}; }
    void Click(int x) {
        QTest::mousePress(Widget(), Qt::LeftButton, {}, Pixel(x, 8));
        ui::ProcessPendingEvents();
    }
    void Up(int x) {
        QTest::mouseRelease(Widget(), Qt::LeftButton, {}, Pixel(x, 8));
        ui::ProcessPendingEvents();
    }
    int Position() {
        int v = -1;
        EXPECT_EQ(ScrollBar_GetAttribute(panel_, bar_, kAttrPosition, &v), 0);
        return v;
    }

    int panel_ = 0, bar_ = 0;
};

TEST_F(ScrollBarWindow, TheBarShowsItsButtonsTrackAndThumbPixelForPixel) {
    QImage img = Grab();
    ASSERT_EQ(img.size(), QSize(200, 16));
    EXPECT_EQ(img.pixelColor(0, 0), kBlack);  // the graph's frame
    // Thumb 91..107 of position 50: face between a light left and a dark right edge,
    // on the light track.
    EXPECT_EQ(img.pixelColor(Pixel(90, 8)), kLight);
    EXPECT_EQ(img.pixelColor(Pixel(91, 8)), kLight);
    EXPECT_EQ(img.pixelColor(Pixel(99, 8)), kFace);
    EXPECT_EQ(img.pixelColor(Pixel(107, 8)), kDark);
    EXPECT_EQ(img.pixelColor(Pixel(108, 8)), kLight);
    // Left button: separator at 14, the arrow's widest row at 6 spans 4..10.
    EXPECT_EQ(img.pixelColor(Pixel(14, 8)), kBlack);
    EXPECT_EQ(img.pixelColor(Pixel(6, 4)), kBlack);
    EXPECT_EQ(img.pixelColor(Pixel(6, 10)), kBlack);
    EXPECT_EQ(img.pixelColor(Pixel(6, 11)), kFace);
    EXPECT_EQ(img.pixelColor(Pixel(3, 7)), kBlack);  // the tip
    EXPECT_EQ(img.pixelColor(Pixel(2, 7)), kFace);
}

TEST_F(ScrollBarWindow, RealPressesScrollAndShowThePressedButton) {
    EXPECT_EQ(Grab().pixelColor(Pixel(184, 8)), kLight);
    Click(195);  // the right button
    EXPECT_EQ(Position(), 51);
    QImage pressed = Grab();
    EXPECT_EQ(pressed.pixelColor(Pixel(184, 8)), kDark);
    EXPECT_EQ(pressed.pixelColor(Pixel(183, 8)), kFace);  // no separator while pressed
    Up(195);
    EXPECT_EQ(Grab().pixelColor(Pixel(184, 8)), kLight);
    // Grasped at its middle (100) and dragged to 130: 130 - 23 of the 151 pixels of
    // travel.
    QTest::mousePress(Widget(), Qt::LeftButton, {}, Pixel(100, 8));
    QTest::mouseMove(Widget(), Pixel(130, 8));
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, Pixel(130, 8));
    ui::ProcessPendingEvents();
    EXPECT_EQ(Position(), 70);
    // The keys reach the bar that took the focus with the press.
    QTest::keyClick(Widget(), Qt::Key_End);
    ui::ProcessPendingEvents();
    EXPECT_EQ(Position(), 100);
    EXPECT_EQ(gEvents, (std::vector<std::pair<int, std::intptr_t>>{{kEventLineDown, 51},
                                                                   {kEventEnd, 51},
                                                                   {kEventThumb, 70},
                                                                   {kEventEnd, 70},
                                                                   {kEventThumb, 100},
                                                                   {kEventEnd, 100}}));
}

}  // namespace
