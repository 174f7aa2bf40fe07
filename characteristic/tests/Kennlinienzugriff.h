// The characteristic window with COM1 open on the stand-in box and a temporary folder
// for files, for the transfer and file tests: the program started with the
// characteristic module, curves set as a loaded file leaves them, what reached the
// box, and the pop-ups of the codes. Test code only.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienSpeicherabbild.h"
#include "characteristic/Kennlinienmodul.h"
#include "device/errorV3.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "platform/util/allocation.h"
#include "tests/support/Programmtest.h"

namespace kennltest {

inline KurvenPunkt P(int y, int laenge) {
    return {.y = y, .laenge = laenge, .zeitbasis = 0};
}

class Kennlinienzugriff : public dmv7test::Programmtest {
  protected:
    Kennlinienzugriff() : Programmtest({{KennlinienmodulAnmelden, KennlinienmodulZuruecksetzen}}) {}

    void TearDown() override {
        EXPECT_TRUE(d_->ScriptDone());
        util::ResetAllocationSeam();
        Programmtest::TearDown();
    }

    // Starts the program (COM1 open on the stand-in unless told otherwise) and shows
    // the characteristic window.
    void Oeffnen(const std::string& einstellungen = "[com]\nport = 1\nlport = 1\n") {
        Box();
        SchreibeIni(einstellungen);
        ASSERT_EQ(Starten(), 0);
        k_ = gKennlinienpanel;
        ASSERT_GT(k_, 0);
        ui::DisplayPanel(gMainpanel);
        ZeigeChildpanel(k_);
        Box().ClearRequests();
    }

    static void Kurve(const std::vector<KurvenPunkt>& punkte) {
        KennlinienDaten& kurve = sgKennlinie[0];
        kurve.punkte.assign(punkte.begin(), punkte.end());
        kurve.anzahl = static_cast<int>(punkte.size());
    }
    static std::vector<std::pair<int, int>> Punkte() {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < sgKennlinie[0].anzahl; ++i) {
            const KurvenPunkt& p = sgKennlinie[0].punkte[static_cast<std::size_t>(i)];
            out.emplace_back(p.y, p.laenge);
        }
        return out;
    }

    double Zahl(int control) const { return d_->Number(k_, control); }
    void Setzen(int control, double wert) const { ASSERT_EQ(ui::SetCtrlVal(k_, control, wert), 0); }
    void Slot(int n) const { ASSERT_EQ(ui::SetCtrlVal(k_, KENNLPNL_KURVENNR, n), 0); }

    // The pop-up a code gets from QEL_Fehlerpopup.
    void ErwartePopup(int code) {
        std::string titel;
        ASSERT_TRUE(QEL_FehlerpopupTitel(code, &titel));
        d_->ExpectMessage(titel, QEL_Fehlermeldung(code));
    }
    // The error display on the characteristic and the connection window.
    void ErwarteAnzeige(int code) {
        EXPECT_EQ(IntWert(k_, KENNLPNL_FEHLERLED), code != 0 ? 1 : 0);
        EXPECT_EQ(IntWert(k_, KENNLPNL_FEHLERNR), -code);
        ErwarteFehler(code, code != 0 ? QEL_Fehlermeldung(code) : "");
    }

    // The requests whose command begins so ("BDW", "M1", "V4W", "S1R").
    std::vector<std::string> Anfragen(const std::string& befehl) {
        std::vector<std::string> out;
        for (const std::string& r : Box().Requests()) {
            if (r.compare(2, befehl.size(), befehl) == 0) {
                out.push_back(r);
            }
        }
        return out;
    }
    // Start address and byte count of each memory request of one command.
    std::vector<std::pair<int, int>> Bloecke(const std::string& befehl) {
        std::vector<std::pair<int, int>> out;
        for (const std::string& r : Anfragen(befehl)) {
            out.emplace_back(std::stoi(r.substr(6, 4), nullptr, 16),
                             std::stoi(r.substr(10, 4), nullptr, 16));
        }
        return out;
    }
    // The box's memory of one slot.
    std::vector<std::uint8_t> Slotinhalt(int slot, std::size_t bytes = kKennlAbbildBytes) {
        const std::vector<std::uint8_t> m = Box().Box('1').memory;
        const auto a = static_cast<std::size_t>(KennlSlotAdresse(slot));
        return {m.begin() + static_cast<std::ptrdiff_t>(a),
                m.begin() + static_cast<std::ptrdiff_t>(a + bytes)};
    }
    // An image into the box's slot, as a write would have left it.
    void InDieBox(int slot, const KennlinienSpeicherabbild& abbild, int modus = 0x02) {
        Box().WithBox('1', [&](sim::BoxState& b) {
            std::copy(abbild.begin(), abbild.end(), b.memory.begin() + KennlSlotAdresse(slot));
            b.mode = modus;
        });
    }

    int k_ = 0;
};

}  // namespace kennltest
