// The direct window in the Qt window (offscreen) with real mouse and key events, its
// timer on the real clock, against the stand-in box: what crosses the line for a typed
// number, a drag of the knob's dial, Esc, and an acquisition started with the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "direct/DirektPanel.h"
#include "direct/Direktmodul.h"
#include "dmv7rsteuerung_direkt.h"
#include "frame/ComPanel.h"
#include "frame/Steuerung.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"
#include "tests/support/QtFenster.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DirektImQtFenster : public dmv7test::QtFenstertest {
  protected:
    DirektImQtFenster()
        : QtFenstertest({.modul = {DirektmodulAnmelden, DirektmodulZuruecksetzen},
                         .fenster = &gDirektpanel,
                         .ordner = "dmv7-direkt-qt",
                         .box = true}) {}
    // The event loop is pumped briefly so that the startup traffic reaches the box, and the
    // request log is then cleared, so each test sees only its own commands.
    void SetUp() override {
        QtFenstertest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Pumpen(0.05);
        box_->ClearRequests();
    }

    // A numeric field is a spin box itself, while a knob holds one as a child; if neither holds,
    // findChild returns null.
    QDoubleSpinBox* Eingabe(int control) const {
        QWidget* w = Widget(control);
        auto* s = qobject_cast<QDoubleSpinBox*>(w);
        return s != nullptr ? s : w->findChild<QDoubleSpinBox*>();
    }
    // Types a number into a numeric field (or a knob's) and presses Enter.
    void Tippen(int control, const char* zahl) const {
        QDoubleSpinBox* s = Eingabe(control);
        ASSERT_NE(s, nullptr);
        // The click gives the field focus, and Ctrl+A selects the old text so that the typed
        // digits replace it instead of being appended.
        QTest::mouseClick(s, Qt::LeftButton);
        QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s, zahl);
        QTest::keyClick(s, Qt::Key_Return);
        Pumpen(0.05);
    }
    static double Zahl(int control) {
        double v = 0.0;
        ui::GetCtrlVal(gDirektpanel, control, &v);
        return v;
    }
    int Lesungen(int n) const {
        // n counts from 0, while the frame names the channel from 1: n = 0 counts "#1V1R\r".
        const std::string frage = "#1V" + std::to_string(n + 1) + "R\r";
        int zahl = 0;
        for (const std::string& a : box_->Requests()) {
            zahl += a == frage ? 1 : 0;
        }
        return zahl;
    }
};

TEST_F(DirektImQtFenster, GetippteZahlDrehenUndEscSendenJedenWertEinmal) {
    Tippen(DIREKTPNL_AUSGANG1, "7.5");
    // Focus, typing and Return together produce exactly one write, with three decimals.
    EXPECT_THAT(box_->Requests(), ElementsAre("#1V1W7.500\r"));
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG1), 7.5);

    // A drag over the dial: a command for each value it passes, none more when let go.
    box_->ClearRequests();
    QWidget* dial = Widget(DIREKTPNL_AUSGANG2)->findChild<QWidget*>("dial");
    ASSERT_NE(dial, nullptr);
    // The drag starts left of the centre and slightly above it, and ends straight above it.
    const QPoint mitte = dial->rect().center();
    const QPoint links = mitte + QPoint(-dial->width() / 3, -dial->height() / 8);
    const QPoint oben = mitte + QPoint(0, -dial->height() / 3);
    QTest::mousePress(dial, Qt::LeftButton, {}, links);
    QTest::mouseMove(dial, links);
    Pumpen(0.05);
    QTest::mouseMove(dial, oben);
    Pumpen(0.05);
    QTest::mouseRelease(dial, Qt::LeftButton, {}, oben);
    Pumpen(0.05);
    const std::vector<std::string> gedreht = box_->Requests();
    // The move from left to top yields exactly two distinct writes for output 2, and the release
    // adds none.
    ASSERT_EQ(gedreht.size(), 2u) << ::testing::PrintToString(gedreht);
    EXPECT_NE(gedreht[0], gedreht[1]);
    EXPECT_EQ(gedreht[1].substr(0, 5), "#1V2W");
    EXPECT_GT(Zahl(DIREKTPNL_AUSGANG2), 4.0);
    EXPECT_LT(Zahl(DIREKTPNL_AUSGANG2), 6.0);

    // Esc in the window sets all four to zero.
    box_->ClearRequests();
    // Esc goes to the focused spin box and reaches the window from there.
    QTest::keyClick(Eingabe(DIREKTPNL_AUSGANG1), Qt::Key_Escape);
    Pumpen(0.05);
    EXPECT_THAT(box_->Requests(),
                ElementsAre("#1V1W0.000\r", "#1V2W0.000\r", "#1V3W0.000\r", "#1V4W0.000\r"));
    EXPECT_EQ(Zahl(DIREKTPNL_AUSGANG1), 0.0);
    // Both the control value and the spin box's own display are reset, so they cannot disagree.
    EXPECT_EQ(Eingabe(DIREKTPNL_AUSGANG1)->value(), 0.0);
}

TEST_F(DirektImQtFenster, MitDerMausGestarteteErfassungTaktetImEchtenTakt) {
    box_->WithBox('1', [](sim::BoxState& b) { b.inputs[0] = 5.0; });
    // The sample interval is 0.2 s, so the 0.75 s pump below allows at least two ticks.
    Tippen(DIREKTPNL_ABTASTZEIT, "0.2");
    QTest::mouseClick(Widget(DIREKTPNL_ABFRAGEN), Qt::LeftButton);
    Pumpen(0.05);
    ASSERT_GE(box_->Requests().size(), 5u);
    // The fifth request is the mode query that follows the four output writes of the start.
    EXPECT_EQ(box_->Requests()[4], "#1M1R\r");
    Pumpen(0.75);
    EXPECT_GE(Lesungen(0), 2);
    // Each tick reads all four inputs, so inputs 1 and 4 are read equally often.
    EXPECT_EQ(Lesungen(0), Lesungen(3));
    EXPECT_EQ(Zahl(DIREKTPNL_EINGANG1), 5.0);
    EXPECT_EQ(Zahl(DIREKTPNL_MAX1), 5.0);
    EXPECT_FALSE(Widget(DIREKTPNL_STRIPCHART)->grab().isNull());

    // A second click ends the acquisition, and the timer control must be disabled afterwards.
    QTest::mouseClick(Widget(DIREKTPNL_ABFRAGEN), Qt::LeftButton);
    Pumpen(0.05);
    int aus = 0;
    ui::GetCtrlAttribute(gDirektpanel, DIREKTPNL_TIMER, ui::attr::kEnabled, &aus);
    EXPECT_EQ(aus, 0);
    box_->ClearRequests();
    // Two more sample intervals of real time pass without a single request reaching the box.
    Pumpen(0.45);
    EXPECT_THAT(box_->Requests(), IsEmpty());
}

}  // namespace
