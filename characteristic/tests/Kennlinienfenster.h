// The characteristic window as a user meets it: the program started with the
// characteristic module in a temporary folder, the stand-in box on COM1, driven
// through the test driver. Curves a file would bring are set into the model.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characteristic/KennlinienAnsicht.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienPanel.h"
#include "characteristic/KennlinienWerkzeuge.h"
#include "characteristic/Kennlinienmodul.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/toolbar.h"
#include "platform/util/allocation.h"
#include "tests/support/Programmtest.h"

namespace kennltest {

inline constexpr int kRot = 0xFF0000;
inline constexpr int kBlau = 0x0000FF;
inline constexpr int kHellrot = 0xFF9696;
inline constexpr int kHellblau = 0x9696FF;
inline constexpr int kDunkelgruen = 0x008000;

inline constexpr const char* kModusEin =
    "Direkthilfe-Modus eingeschaltet!\nZum Beenden auf '?'-Icon klicken";

// The editor's two axes in the test configuration's units: output 1 (Y) in bar, D / 409.5
// volts at 50 bar a volt from -50 bar; input 2 (X) in mbar, D / 819 volts at 250 mbar a
// volt from -250 mbar.
constexpr double Bar(double digital) {
    return digital / 409.5 * 50 - 50;
}
constexpr double Mbar(double digital) {
    return digital / 819 * 250 - 250;
}

inline KurvenPunkt P(int y, int laenge) {
    return {.y = y, .laenge = laenge, .zeitbasis = 0};
}

class Kennlinienfenster : public dmv7test::Programmtest {
  protected:
    Kennlinienfenster() : Programmtest({{KennlinienmodulAnmelden, KennlinienmodulZuruecksetzen}}) {}

    void TearDown() override {
        EXPECT_TRUE(d_->ScriptDone());
        util::ResetAllocationSeam();
        Programmtest::TearDown();
    }

    // Starts the program with these settings and shows the characteristic window.
    void Oeffnen(const std::string& einstellungen = "[com]\n") {
        SchreibeIni(einstellungen);
        ASSERT_EQ(Starten(), 0);
        k_ = gKennlinienpanel;
        ASSERT_GT(k_, 0);
        ui::DisplayPanel(gMainpanel);
        ZeigeChildpanel(k_);
    }

    // The characteristic made of these points (as a loaded file would leave it), drawn
    // anew once the window is there.
    static void Kurve(const std::vector<KurvenPunkt>& punkte) {
        KennlinienDaten& kurve = sgKennlinie[0];
        kurve.punkte.assign(punkte.begin(), punkte.end());
        kurve.anzahl = static_cast<int>(punkte.size());
        if (gKennlinienpanel > 0) {
            KennlinieNeuZeichnen();
        }
    }
    // The points as they stand: {y, laenge} each.
    static std::vector<std::pair<int, int>> Punkte() {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < sgKennlinie[0].anzahl; ++i) {
            const KurvenPunkt& p = sgKennlinie[0].punkte[static_cast<std::size_t>(i)];
            out.emplace_back(p.y, p.laenge);
        }
        return out;
    }

    void Werkzeug(int menuepunkt) {
        Menue(k_, menuepunkt);
        ASSERT_TRUE(Haken(menuepunkt));
    }
    // Press at the first point, move through the rest, release at the last.
    void Ziehen(const std::vector<std::pair<double, double>>& punkte) {
        d_->DragGraphCursor(k_, KENNLPNL_GRAPH, punkte);
    }
    void Klicken(double x, double y) { Ziehen({{x, y}}); }

    std::vector<ui::Plot> Plots(int graph) const { return d_->Plots(k_, graph); }
    std::vector<ui::Plot> Plots(int graph, ui::PlotKind art, int farbe) const {
        std::vector<ui::Plot> out;
        for (const ui::Plot& p : Plots(graph)) {
            if (p.kind == art && p.color == farbe) {
                out.push_back(p);
            }
        }
        return out;
    }
    static std::vector<double> Ecken(const ui::Plot& p) { return {p.x0, p.y0, p.x1, p.y1}; }
    const ui::AxisState& Achse(int graph, ui::Axis a) const {
        return d_->Graph(k_, graph)->axis(a);
    }

    static int Index(int menuepunkt) {
        return ui::Toolbar_GetIndexFromMenu(sgKennlToolbar, menuepunkt);
    }
    static const ui::ToolbarItem& Item(int menuepunkt) {
        return ui::FindToolbar(sgKennlToolbar)
            ->items[static_cast<std::size_t>(Index(menuepunkt) - 1)];
    }
    void Knopf(int menuepunkt) { d_->ClickToolbar(sgKennlToolbar, Index(menuepunkt)); }
    double Zahl(int control) const { return d_->Number(k_, control); }
    bool Haken(int menuepunkt) const { return d_->Checked(k_, menuepunkt); }
    bool Gedimmt(int menuepunkt) const { return d_->MenuDimmed(k_, menuepunkt); }

    void HilfeEin() {
        Menue(k_, KENNLI_HILFE_DIREKTHILFE);
        ASSERT_EQ(gHilfeAktiv, 1);
        ASSERT_EQ(hilfetexte_.size(), 1u);
        EXPECT_EQ(hilfetexte_[0], kModusEin);
        hilfetexte_.clear();
    }

    int k_ = 0;
};

}  // namespace kennltest
