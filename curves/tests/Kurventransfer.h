// The curve window with COM1 open on the stand-in box, for the transfer tests: the
// program started with the curve module, curves set as a loaded file leaves them,
// and what reached the box. Test code only.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "curves/KurvenModell.h"
#include "curves/KurvenSpeicherabbild.h"
#include "curves/Kurvenmodul.h"
#include "curves/tests/Kurvenprogramm.h"
#include "device/errorV3.h"
#include "dmv7rsteuerung_kurven.h"
#include "platform/util/allocation.h"
#include "tests/support/Programmtest.h"

namespace dmv7test {

// The time bases each curve-count mode plays.
inline const std::vector<int> kBasenModus4 = {9, 4, 5, 6, 7, 8};
inline const std::vector<int> kBasenModus2 = {3, 4, 5, 6, 7, 8};
inline const std::vector<int> kBasenModus1 = {2, 3, 9, 4, 5, 6, 7, 8};
// Those every mode plays.
inline const std::vector<int> kBasenJederModus = {4, 5, 6, 7, 8};

// n points with values, lengths and the given time bases coming round.
inline std::vector<KurvenPunkt> Punkte(int n, const std::vector<int>& basen = kBasenModus4,
                                       int y0 = 0) {
    std::vector<KurvenPunkt> p;
    for (int i = 0; i < n; ++i) {
        p.push_back(P((y0 + 37 * i) % 4096, 1 + (i * 13) % 500,
                      basen[static_cast<std::size_t>(i) % basen.size()]));
    }
    return p;
}

class Kurventransfer : public Kurvenprogramm {
  protected:
    // Starts the program with COM1 open on a box that computes at once, and shows
    // the curve window.
    void Oeffnen(const std::string& weitere = "") {
        Box().WithBox('1', [](sim::BoxState& b) { b.computeTime = std::chrono::milliseconds(0); });
        SchreibeIni("[com]\nport = 1\nlport = 1\n" + weitere);
        ASSERT_EQ(Starten(), 0);
        ASSERT_EQ(OffenerComPort(), 1);
        FensterZeigen();
        Box().ClearRequests();
    }

    // The image the window's curves give, as the box should receive it.
    static Kurvenabbild Abbild(int anzahl, bool ditherAn = false) {
        Kurvenabbild a;
        KurvenSpeicherabbildBauen({sgKurven, sgZyklen, sgRuhezustand, anzahl, ditherAn, sgDither},
                                  &a);
        return a;
    }

    // The requests whose command begins so ("BDW", "M1", "DF5", "S1R").
    std::vector<std::string> Anfragen(const std::string& befehl) {
        std::vector<std::string> out;
        for (const std::string& r : Box().Requests()) {
            if (r.compare(2, befehl.size(), befehl) == 0) {
                out.push_back(r);
            }
        }
        return out;
    }
    // Start addresses of the memory requests of one command.
    std::vector<int> Blockadressen(const std::string& befehl) {
        std::vector<int> out;
        for (const std::string& r : Anfragen(befehl)) {
            out.push_back(std::stoi(r.substr(6, 4), nullptr, 16));
        }
        return out;
    }

    // The error display of the curve window: LED, text, number.
    void ErwarteKurvenfehler(int code) {
        EXPECT_EQ(IntWert(k_, KURVENPNL_FEHLERLED), code != 0 ? 1 : 0);
        EXPECT_EQ(IntWert(k_, KURVENPNL_FEHLERNR), -code);
        ErwarteFehler(code, code != 0 ? QEL_Fehlermeldung(code) : "");
        if (code != 0) {
            EXPECT_EQ(Text(k_, KURVENPNL_FEHLERSTRING), QEL_Fehlermeldung(code));
        }
    }
};

}  // namespace dmv7test
