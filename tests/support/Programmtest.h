// The program as a user meets it, for the tests of the frame and of every window
// module: a temporary directory of its own holding the resource, the frame started
// with the window modules the test names (each registered by its own Anmelden), a
// stand-in box linked as ports/com1, and the user-interface test driver. Test code only.
//
//   class Kurvenfenster : public dmv7test::Programmtest {
//     protected:
//       Kurvenfenster() : Programmtest({{KurvenmodulAnmelden, KurvenmodulZuruecksetzen}}) {}
//   };
//   TEST_F(Kurvenfenster, ...) { ASSERT_EQ(Starten(), 0); Klick(gKurvenpanel, ...); }
//
// Every test starts from an empty callback registry and ends with the frame and each
// of its modules reset, so no test passes on what another test registered or left.
//
// The settings file a test writes carries the test configuration (Testkonfiguration.h)
// in its section "konfig", keys the test writes there winning, so every converting test
// runs where a swapped channel, side or full scale shows. A test that needs the
// program's own defaults calls MitStandardkonfiguration() and says why; a start without
// a settings file is a first start and has the defaults too.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/ComPanel.h"
#include "frame/Direkthilfe.h"
#include "frame/Fenstermodule.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"
#include "tests/support/Testkonfiguration.h"

namespace dmv7test {

// A window module as a test starts it: its Anmelden (KurvenmodulAnmelden, ...) and the
// reset of its static state (KurvenmodulZuruecksetzen, ...).
struct Modul {
    void (*anmelden)() = nullptr;
    void (*zuruecksetzen)() = nullptr;
};

// Copies the program's resource with all its parts into the folder.
void RessourceKopieren(const std::filesystem::path& ordner);

class Programmtest : public ::testing::Test {
  protected:
    // The window modules this test starts the frame with; none: the bare frame.
    explicit Programmtest(std::vector<Modul> module = {});

    void SetUp() override;
    void TearDown() override;

    // The stand-in box on COM1 (one DMV-7 at '1').
    sim::Line& Box();
    // The box unplugged: the stand-in's pty hangs up and its link is gone; Box()
    // plugs a new one in on the same link.
    void BoxAbziehen() { box_.reset(); }

    // Start-up; without a settings file the pop-up that says so is expected.
    [[nodiscard]] int Starten();

    // The settings file of the start: the text with the test configuration merged into
    // its section "konfig" (unless MitStandardkonfiguration), keys of the text winning.
    void SchreibeIni(const std::string& text);
    // This test runs on the program's defaults: SchreibeIni writes the text as given.
    void MitStandardkonfiguration() { testkonfiguration_ = false; }
    static void SchreibeIniIn(const std::string& pfad, const std::string& text);
    static std::string LiesDatei(const std::string& pfad);

    // A click as the user makes it: press (left click) and release (commit).
    void Klick(int panel, int control) { d_->Click(panel, control); }
    template <class T>
    void Waehle(int panel, int control, T wert) {
        int index = -1;
        ASSERT_EQ(ui::GetIndexFromValue(panel, control, &index, wert), 0);
        d_->SelectIndex(panel, control, index);
    }
    void Menue(int panel, int item) { d_->ChooseMenu(panel, item); }
    void Ticken(double sekunden) { d_->Advance(sekunden); }

    static int IntWert(int panel, int control);
    static char CharWert(int panel, int control);
    static std::string Text(int panel, int control);
    static int Attribut(int panel, int control, int attr);
    // The error display of the connection window: LED, text, number.
    static void ErwarteFehler(int code, const std::string& text);

    std::unique_ptr<ui::testing::Driver> d_;
    std::filesystem::path verzeichnis_;
    std::vector<std::string> hilfetexte_;
    // Where each help pop-up stood: top, left, width, height.
    std::vector<std::array<int, 4>> popupLage_;

  private:
    // A help pop-up is a run-time panel without a title bar holding one text.
    void HilfeGezeichnet();

    std::vector<Modul> module_;
    bool testkonfiguration_ = true;
    std::filesystem::path altesVerzeichnis_;
    std::unique_ptr<sim::Line> box_;
};

}  // namespace dmv7test
