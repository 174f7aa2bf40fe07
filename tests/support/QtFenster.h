// One window module's window in the Qt window (offscreen), as the program shows it: a
// temporary folder of its own with the resource and a settings file, the frame started
// with the module (its Anmelden) in the Qt window, the main window up and the module's
// window shown in it. With a box: a stand-in box on ports/com1, which the frame opens
// at the start. Test code only; the test links Qt and the Qt window. The picture tests
// build on it in QtBild.h.
//
//   class DirektImQtFenster : public dmv7test::QtFenstertest {
//     protected:
//       DirektImQtFenster()
//           : QtFenstertest({.modul = {DirektmodulAnmelden, DirektmodulZuruecksetzen},
//                            .fenster = &gDirektpanel, .ordner = "dmv7-direkt-qt",
//                            .box = true}) {}
//   };
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "frame/ComPanel.h"
#include "frame/Steuerung.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"
#include "tests/support/Files.h"
#include "tests/support/Programmtest.h"
#include "tests/support/TempDir.h"

namespace dmv7test {

class QtFenstertest : public ::testing::Test {
  protected:
    struct Fenster {
        Modul modul;         // the window module started with the frame
        const int* fenster;  // its window (&gKurvenpanel, ...)
        const char* ordner;  // the start of the temporary folder's name
        bool box = false;    // a stand-in box on COM1, opened at the start
    };
    explicit QtFenstertest(Fenster f) : f_(f), ordner_(f.ordner) {}

    void SetUp() override {
        alt_ = std::filesystem::current_path();
        std::filesystem::current_path(ordner_.path());
        RessourceKopieren(ordner_.path());
        if (f_.box) {
            box_ = std::make_unique<sim::Line>((ordner_.path() / "ports" / "com1").string());
            BoxVorbereiten(*box_);
        }
        Spit("dmv7Steuerung.ini", f_.box ? "[com]\nport = 1\nlport = 1\n" : "[com]\n");
        ui::ClearCallbackRegistry();
        SteuerungZuruecksetzen();
        f_.modul.zuruecksetzen();
        static char name[] = "dmv7r-steuerung";
        char* argv[] = {name, nullptr};
        ASSERT_EQ(ui::qt::Initialize(1, argv), 0);
        qt_ = true;
        f_.modul.anmelden();
        ASSERT_EQ(SteuerungStarten(1, argv), 0);
        if (f_.box) {
            ASSERT_EQ(OffenerComPort(), 1);
        }
        ui::DisplayPanel(gMainpanel);
        ZeigeChildpanel(*f_.fenster);
        ui::qt::SyncNow();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (qt_) {
            SteuerungBeenden();
            ui::qt::Shutdown();
        }
        ui::ResetUserInterface();
        f_.modul.zuruecksetzen();
        SteuerungZuruecksetzen();
        ui::ClearCallbackRegistry();
        box_.reset();
        std::filesystem::current_path(alt_);
    }
    // The box's state before the frame opens it (only with a box).
    virtual void BoxVorbereiten(sim::Line&) {}

    // The program's loop for a while: Qt's events, then what the model has queued or
    // due (input, timer ticks), then the widgets brought up to date.
    static void Pumpen(double sekunden) {
        const auto ende = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(static_cast<long long>(sekunden * 1e6));
        do {
            QApplication::processEvents();
            ui::ProcessPendingEvents();
            ui::qt::SyncNow();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < ende);
    }
    // A control of the window, its widget brought up to date.
    QWidget* Widget(int control) const {
        ui::qt::SyncNow();
        return ui::qt::ControlWidget(*f_.fenster, control);
    }
    // What the control shows, pixel for pixel.
    QImage Bild(int control) const {
        return Widget(control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

  private:
    Fenster f_;
    TempDir ordner_;
    std::filesystem::path alt_;
    bool qt_ = false;

  protected:
    std::unique_ptr<sim::Line> box_;  // gone before the folder it lies in
};

}  // namespace dmv7test
