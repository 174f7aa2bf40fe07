// The characteristic window with COM1 open on the stand-in box, for the transfer and
// file tests: what reached the box, the slots in its memory, the pop-ups of the codes
// and the error display. Test code only.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characteristic/KennlinienSpeicherabbild.h"
#include "characteristic/tests/Kennlinienfenster.h"
#include "device/errorV3.h"

namespace kennltest {

// The window of Kennlinienfenster with COM1 open on the stand-in box.
class Kennlinienzugriff : public Kennlinienfenster {
  protected:
    // Starts the program with COM1 open on the stand-in and shows the window; what
    // the start sent is forgotten.
    void OeffnenMitBox(const std::string& weitere = "") {
        Box();
        Oeffnen("[com]\nport = 1\nlport = 1\n" + weitere);
        Box().ClearRequests();
    }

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
};

}  // namespace kennltest
