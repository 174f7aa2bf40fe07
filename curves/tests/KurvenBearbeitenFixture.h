// The curve window opened in the started program for the editing tests: a main graph of
// a known size (the headless plot area is the control less its margins: 1000 x 400
// pixels), curves set as a loaded file would leave them, and the user's gestures on
// the graph, the menus, the toolbar and the pop-ups. Test code only.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/Kurvenmodul.h"
#include "curves/Zeitbasis.h"
#include "curves/tests/Kurvenprogramm.h"
#include "dmv7rsteuerung_kurven.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/toolbar.h"
#include "platform/util/allocation.h"
#include "tests/support/Programmtest.h"

inline bool operator==(const KurvenPunkt& a, const KurvenPunkt& b) {
    return a.y == b.y && a.laenge == b.laenge && a.zeitbasis == b.zeitbasis;
}
inline void PrintTo(const KurvenPunkt& p, std::ostream* os) {
    *os << "{" << p.y << ", " << p.laenge << ", " << ZeitbasisText(p.zeitbasis) << "}";
}

namespace dmv7test {

// Codes of the time bases, as the tables name them.
inline constexpr int k100us = 2, k200us = 3, k500us = 9, k1ms = 4, k10ms = 5, k100ms = 6, k1sek = 7,
                     k1min = 8;

class KurvenBearbeitenTest : public Kurvenprogramm {
  protected:
    static constexpr int kPlotBreite = 1000;
    static constexpr int kPlotHoehe = 400;

    void SetUp() override {
        Programmtest::SetUp();
        Oeffnen();
        if (HasFatalFailure())
            return;
        // 50 + 10 and 10 + 30 pixels of margins around the plot area.
        ui::SetCtrlAttribute(k_, KURVENPNL_GRAPH, ui::attr::kWidth, kPlotBreite + 60);
        ui::SetCtrlAttribute(k_, KURVENPNL_GRAPH, ui::attr::kHeight, kPlotHoehe + 40);
        int w = 0, h = 0;
        ui::GetCtrlAttribute(k_, KURVENPNL_GRAPH, ui::attr::kPlotAreaWidth, &w);
        ui::GetCtrlAttribute(k_, KURVENPNL_GRAPH, ui::attr::kPlotAreaHeight, &h);
        ASSERT_EQ(w, kPlotBreite);
        ASSERT_EQ(h, kPlotHoehe);
    }

    // The current curve made of these points, its ring empty, nothing changed, the
    // view from 0 to `bis` microseconds.
    void Kurve(const std::vector<KurvenPunkt>& punkte, double bis = 99999.0) {
        KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(sgak)];
        kurve.punkte.assign(punkte.begin(), punkte.end());
        kurve.anzahl = static_cast<int>(punkte.size());
        RingZuruecksetzen(sgRueckgaengigRing[static_cast<std::size_t>(sgak)]);
        RueckgaengigDimmungSetzen();
        sgKurvenGeaendert = 0;
        Ansicht(0.0, bis);
    }
    static std::vector<KurvenPunkt> Punkte(int k = -1) {
        const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k < 0 ? sgak : k)];
        return {kurve.punkte.begin(), kurve.punkte.begin() + kurve.anzahl};
    }
    // The view as the zoom leaves it, then the window redrawn.
    static void Ansicht(double min, double max) {
        SichtbereichSetzen({min, max});
        KurvenNeuZeichnen();
    }
    static const RueckgaengigRing& Ring(int k = -1) {
        return sgRueckgaengigRing[static_cast<std::size_t>(k < 0 ? sgak : k)];
    }
    static int Schritte(int k = -1) { return Ring(k).rueckgaengigAnzahl; }

    void Werkzeug(int menuepunkt) { Menue(k_, menuepunkt); }
    // The toolbar's time-base ring, as the user turns it.
    void Zeitbasis(const std::string& name) {
        int panel = 0, ring = 0;
        ASSERT_EQ(ui::Toolbar_GetCtrlFromDescription(sgToolbar, "Zeitbasis", &panel, &ring), 0);
        d_->SelectLabel(panel, ring, name);
    }
    void Modus(int n) { Waehle(k_, KURVENPNL_MODUS, n); }

    // Press at the first point, drag through the others, release at the last.
    void Ziehen(const std::vector<std::pair<double, double>>& punkte) {
        d_->DragGraphCursor(k_, KURVENPNL_GRAPH, punkte);
    }
    void GraphKlick(double x, double y) { Ziehen({{x, y}}); }
    // A gesture in its parts, to look at the graph in between.
    void Druecken(double x, double y) { Graph(ui::InputEvent::Kind::kGraphPress, x, y); }
    void Bewegen(double x, double y) { Graph(ui::InputEvent::Kind::kGraphMove, x, y); }
    void Loslassen() { Graph(ui::InputEvent::Kind::kGraphRelease, 0, 0); }

    std::vector<ui::Plot> Plots() const { return d_->Plots(k_, KURVENPNL_GRAPH); }
    std::set<int> Handles() const {
        std::set<int> h;
        for (const ui::Plot& p : Plots()) {
            h.insert(p.handle);
        }
        return h;
    }
    // The plots made since `vorher`.
    std::vector<ui::Plot> NeuePlots(const std::set<int>& vorher) const {
        std::vector<ui::Plot> neu;
        for (const ui::Plot& p : Plots()) {
            if (!vorher.contains(p.handle)) {
                neu.push_back(p);
            }
        }
        return neu;
    }
    std::vector<ui::Plot> PlotsIn(int farbe, ui::PlotKind art) const {
        std::vector<ui::Plot> out;
        for (const ui::Plot& p : Plots()) {
            if (p.color == farbe && p.kind == art) {
                out.push_back(p);
            }
        }
        return out;
    }

    bool Gedimmt(int menuepunkt) const {
        const ui::Toolbar* t = ui::FindToolbar(sgToolbar);
        const int index = ui::Toolbar_GetIndexFromMenu(sgToolbar, menuepunkt);
        const bool knopf = t->items[static_cast<std::size_t>(index - 1)].dimmed;
        EXPECT_EQ(knopf, d_->MenuDimmed(k_, menuepunkt)) << "button and item " << menuepunkt;
        return knopf;
    }
    void Rueckgaengig() { Menue(k_, KURVEN_BEARBEITEN_RUECKGAENGIG); }
    void Wiederherstellen() { Menue(k_, KURVEN_BEARBEITEN_WIEDERHERST); }
    void Knopf(int menuepunkt) {
        d_->ClickToolbar(sgToolbar, ui::Toolbar_GetIndexFromMenu(sgToolbar, menuepunkt));
    }

    // Where a pop-up stands in the curve window.
    static std::pair<int, int> Lage(int popup) {
        int top = 0, left = 0;
        ui::GetPanelAttribute(popup, ui::attr::kTop, &top);
        ui::GetPanelAttribute(popup, ui::attr::kLeft, &left);
        return {top, left};
    }

  private:
    void Graph(ui::InputEvent::Kind art, double x, double y) {
        ui::InputEvent e;
        e.kind = art;
        e.panel = k_;
        e.control = KURVENPNL_GRAPH;
        e.x = x;
        e.y = y;
        d_->Post(e);
    }
};

}  // namespace dmv7test
