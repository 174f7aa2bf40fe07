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
// The settings file a test writes carries the test configuration below in its section
// "konfig" (keys the test writes there win), so every converting test runs where a
// swapped channel, side or full scale shows. A test that needs the program's own
// defaults calls MitStandardkonfiguration() and says why; a start without a settings
// file is a first start and has the defaults too.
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
#include "frame/KonfigDaten.h"
#include "frame/Ressource.h"
#include "frame/Steuerung.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/ui.h"
#include "sim/sim.h"

namespace dmv7test {

// A window module as a test starts it: its Anmelden (KurvenmodulAnmelden, ...) and the
// reset of its static state (KurvenmodulZuruecksetzen, ...).
struct Modul {
    void (*anmelden)() = nullptr;
    void (*zuruecksetzen)() = nullptr;
};

// Copies the program's resource with all its parts into the folder.
void RessourceKopieren(const std::filesystem::path& ordner);

// The test configuration. Outputs: full scale 10 V, U = D x 10 / 4095 = D / 409.5.
// Inputs: full scale 5 V, U = D x 5 / 4095 = D / 819; a box reading v (0..10) is
// U = v / 2. Each channel: volts min..max -> physical skalamin..skalamax, that is
// P = U x k + c; the physical range is P at 0 V .. P at full scale.
//
//   output 1: 1..9 V    -> 0..400 "bar"    k = 50,  c = -50    range -50..450
//   output 2: 2..10 V   -> 0..80 "µA"      k = 10,  c = -20    range -20..80
//   output 3: 0..5 V    -> 4..24 "mA"      k = 4,   c = 4      range 4..44
//   output 4: 5..10 V   -> 0..25 "l/min"   k = 5,   c = -25    range -25..25
//   input 1:  0.5..4.5 V -> 0..100 "°C"    k = 25,  c = -12.5  range -12.5..112.5
//   input 2:  1..5 V    -> 0..1000 "mbar"  k = 250, c = -250   range -250..1000
//   input 3:  0..5 V    -> 50..-50 "µm"    k = -20, c = 50     range 50..-50 (falling)
//   input 4:  1..3 V    -> 0..10 "kN"      k = 5,   c = -5     range -5..20
//
// Decimals shown and logged (ceil(-log10(range / 4095))): outputs 1, 2, 3, 2; inputs
// 2, 1, 2, 3.
struct Testkanal {
    double min, max, skalamin, skalamax;
    const char* einheit;  // UTF-8
};
inline constexpr double kTestVoutmax = 10.0;
inline constexpr double kTestVinmax = 5.0;
inline constexpr std::array<Testkanal, 4> kTestAusgaenge = {{
    {1.0, 9.0, 0.0, 400.0, "bar"},
    {2.0, 10.0, 0.0, 80.0, "µA"},
    {0.0, 5.0, 4.0, 24.0, "mA"},
    {5.0, 10.0, 0.0, 25.0, "l/min"},
}};
inline constexpr std::array<Testkanal, 4> kTestEingaenge = {{
    {0.5, 4.5, 0.0, 100.0, "°C"},
    {1.0, 5.0, 0.0, 1000.0, "mbar"},
    {0.0, 5.0, 50.0, -50.0, "µm"},
    {1.0, 3.0, 0.0, 10.0, "kN"},
}};

// The record the test configuration gives, and its section "konfig" of the settings
// file (Windows-1252, as the program reads it), one "key = value" line each.
KonfigDaten Testkonfiguration();
std::string TestkonfigAbschnitt();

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
