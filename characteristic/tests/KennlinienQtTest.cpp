// The rise-time slide of the characteristic window in the Qt window (offscreen) on a
// German desktop, with real mouse and key events, against the stand-in box: the rise
// time typed into the slide's display or stepped by its keys shows as the box will
// take it, and that code reaches the slot the window writes; a read-back shows it.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienSpeicherabbild.h"
#include "characteristic/Kennlinienmodul.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/ComPanel.h"
#include "frame/Steuerung.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"
#include "tests/support/QtFenster.h"

namespace {

class AnstiegszeitImQtFenster : public dmv7test::QtFenstertest {
  protected:
    AnstiegszeitImQtFenster()
        : QtFenstertest({.modul = {KennlinienmodulAnmelden, KennlinienmodulZuruecksetzen},
                         .fenster = &gKennlinienpanel,
                         .ordner = "dmv7-kennlinie-qt",
                         .box = true}) {}
    static void SetUpTestSuite() {
        // Qt takes the desktop's locale from here on, as it does for the program.
        setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    // The box holds characteristic curves: a write goes to the slot at once.
    void BoxVorbereiten(sim::Line& box) override {
        box.WithBox('1', [](sim::BoxState& b) { b.mode = 0x02; });
    }
    void SetUp() override {
        QtFenstertest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Pumpen(0.05);
        QWidget* slide = Widget(KENNLPNL_ANSTIEGSZEIT);
        anzeige_ = slide->findChild<QAbstractSpinBox*>();
        schieber_ = slide->findChild<QSlider*>();
        ASSERT_NE(anzeige_, nullptr);
        ASSERT_NE(schieber_, nullptr);
    }

    // Into the slide's display with the mouse, the number typed over the old, Enter.
    void Tippen(const char* zahl) {
        QTest::mouseClick(anzeige_, Qt::LeftButton);
        QTest::keyClick(anzeige_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(anzeige_, zahl);
        QTest::keyClick(anzeige_, Qt::Key_Return);
        Pumpen(0.05);
    }
    void Taste(Qt::Key taste) {
        QTest::keyClick(schieber_, taste);
        Pumpen(0.02);
    }
    QString Gezeigt() const { return anzeige_->findChild<QLineEdit*>()->text(); }
    static double Wert() {
        double v = 0.0;
        ui::GetCtrlVal(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT, &v);
        return v;
    }
    // "zur DMV-7 schreiben" clicked; the rise-time code from slot 1 of the box.
    int Geschrieben() {
        QTest::mouseClick(Widget(KENNLPNL_SCHREIBEN), Qt::LeftButton);
        Pumpen(0.05);
        const std::vector<std::uint8_t> m = box_->Box('1').memory;
        const auto a = static_cast<std::size_t>(KennlSlotAdresse(1));
        EXPECT_EQ(m[a + 9], 0);
        return m[a + 6] << 16 | m[a + 7] << 8 | m[a + 8];
    }

    QAbstractSpinBox* anzeige_ = nullptr;
    QSlider* schieber_ = nullptr;
};

TEST_F(AnstiegszeitImQtFenster, GetippteZeitZeigtDenWertDesGespeichertenCodes) {
    struct Fall {
        const char* getippt;
        double wert;  // 409.5 / k for the fast codes, 409.5 x (256 - d) for the slow
        const char* gezeigt;
        int code;  // k x 256 or d
    };
    const Fall faelle[] = {
        {"1", 409.5 / 409, "1.0012", 409 * 256},
        {"10", 10.2375, "10.2375", 40 * 256},
        {"1000", 819.0, "819.0000", 254},
        {"1,5", 1.5, "1.5000", 273 * 256},
        {"10.5", 10.5, "10.5000", 39 * 256},
        {"409,5", 409.5, "409.5000", 1 * 256},
        // 410 ms is d = 255, shown as the 409.5 ms it stands for, which goes as k = 1.
        {"410", 409.5, "409.5000", 1 * 256},
        {"50000", 49959.0, "49959.0000", 134},
        {"104422,5", 104422.5, "104422.5000", 1},
        {"0,1", 0.1, "0.1000", 4095 * 256},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        Tippen(f.getippt);
        EXPECT_NEAR(Wert(), f.wert, 1e-9 * f.wert);
        EXPECT_EQ(Gezeigt().toStdString(), f.gezeigt);
        EXPECT_EQ(Geschrieben(), f.code);
    }
}

// A number that can be read two ways on a German desktop (a thousands point and a decimal
// comma, or the other way round) is refused: the display shows the time it had, nothing
// is taken into the curve and nothing goes to the box.
TEST_F(AnstiegszeitImQtFenster, EineZweideutigeZahlWirdAbgewiesen) {
    Tippen("10");
    ASSERT_EQ(Gezeigt().toStdString(), "10.2375");
    sgKennlGeaendert = 0;
    box_->ClearRequests();
    for (const char* zahl : {"1.000,5", "1,000.5", "1.000.000"}) {
        SCOPED_TRACE(zahl);
        Tippen(zahl);
        EXPECT_EQ(Wert(), 10.2375);
        EXPECT_EQ(Gezeigt().toStdString(), "10.2375");
    }
    EXPECT_EQ(sgKennlGeaendert, 0);
    EXPECT_TRUE(box_->Requests().empty());
}

TEST_F(AnstiegszeitImQtFenster, TastenSchiebenAufDieZeitenDerBox) {
    // Tab from the output-2 field before it: the slider takes the keys.
    QWidget* davor = Widget(KENNLPNL_BEGRENZUNG);
    QTest::mouseClick(davor, Qt::LeftButton);
    QTest::keyClick(davor->window()->windowHandle(), Qt::Key_Tab);
    Pumpen(0.05);
    ASSERT_EQ(QApplication::focusWidget(), schieber_);
    const struct {
        Qt::Key taste;
        double wert;
        const char* gezeigt;
        int code;
    } schritte[] = {
        {Qt::Key_End, 104422.5, "104422.5000", 1},
        // 0.1 ms down stays on d = 1: the step goes on to d = 2.
        {Qt::Key_Down, 104013.0, "104013.0000", 2},
        // A tenth of the range down: 93570.76 ms, d = 27.
        {Qt::Key_PageDown, 93775.5, "93775.5000", 27},
        {Qt::Key_Home, 0.1, "0.1000", 4095 * 256},
        // 0.2 ms: k = 2047; then 0.30005 ms: k = 1364.
        {Qt::Key_Up, 409.5 / 2047, "0.2000", 2047 * 256},
        {Qt::Key_Up, 409.5 / 1364, "0.3002", 1364 * 256},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.gezeigt);
        Taste(s.taste);
        EXPECT_NEAR(Wert(), s.wert, 1e-9 * s.wert);
        EXPECT_EQ(Gezeigt().toStdString(), s.gezeigt);
    }
    EXPECT_EQ(Geschrieben(), 1364 * 256);
    // Up in the display from 409.5 ms: the next slow code, d = 254.
    Tippen("409,5");
    QTest::keyClick(anzeige_, Qt::Key_Up);
    Pumpen(0.02);
    EXPECT_EQ(Gezeigt().toStdString(), "819.0000");
    EXPECT_EQ(Geschrieben(), 254);
}

TEST_F(AnstiegszeitImQtFenster, NachDemLesenZeigtDieAnzeigeDieZeitDerBox) {
    Tippen("1000");
    ASSERT_EQ(Geschrieben(), 254);
    Tippen("1");
    ASSERT_EQ(Gezeigt().toStdString(), "1.0012");
    QTest::mouseClick(Widget(KENNLPNL_LESEN), Qt::LeftButton);
    Pumpen(0.05);
    EXPECT_EQ(Wert(), 819.0);
    EXPECT_EQ(Gezeigt().toStdString(), "819.0000");
}

}  // namespace
