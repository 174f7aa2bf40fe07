// Sending the curves from the curve window in the Qt window (offscreen) with a real
// click, against the stand-in box: the small window of the box's pre-computation as the
// user sees it, a window of its own whose title bar offers no way to close, minimise
// or maximise it while the box computes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "curves/Kurvenmodul.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Steuerung.h"
#include "sim/sim.h"
#include "tests/support/QtFenster.h"

namespace {

constexpr const char* kFensterTitel = "Vorabberechnungen durchführen";

class KurvenSendenImQtFenster : public dmv7test::QtFenstertest {
  protected:
    KurvenSendenImQtFenster()
        : QtFenstertest({.modul = {KurvenmodulAnmelden, KurvenmodulZuruecksetzen},
                         .fenster = &gKurvenpanel,
                         .ordner = "dmv7-kurvensenden-qt",
                         .box = true}) {}
    // The box computes through one status read, so the window is up for two rounds.
    void BoxVorbereiten(sim::Line& box) override {
        box.WithBox('1', [](sim::BoxState& b) { b.computeReads = 1; });
    }
};

TEST_F(KurvenSendenImQtFenster, VorabberechnungsfensterOhneKnoepfeInDerTitelleiste) {
    // The wait runs inside the button's callback; the program paints between its rounds,
    // and a timer of Qt's looks at the windows on the screen each time.
    int gesehen = 0;
    Qt::WindowFlags flags;
    QTimer nachsehen;
    QObject::connect(&nachsehen, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == QString::fromUtf8(kFensterTitel)) {
                ++gesehen;
                flags = w->windowFlags();
            }
        }
    });
    nachsehen.start(0);
    QTest::mouseClick(Widget(KURVENPNL_SCHREIBEN), Qt::LeftButton);
    Pumpen(0.05);
    nachsehen.stop();

    ASSERT_GT(gesehen, 0) << "the pre-computation window was never on the screen";
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // The box was asked to compute and the window is gone with the end.
    const std::vector<std::string> anfragen = box_->Requests();
    EXPECT_EQ(std::count(anfragen.begin(), anfragen.end(), "#1DF5\r"), 1);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == QString::fromUtf8(kFensterTitel));
    }
}

}  // namespace
