// Editing curves in the window as a user does it: undo and redo, the clipboard on the
// mark, drawing and moving points on the graph, the read-out and direct help.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/KurvenWerkzeuge.h"
#include "curves/tests/KurvenBearbeitenFixture.h"
#include "frame/KonfigDaten.h"

namespace {

using dmv7test::k100us;
using dmv7test::k10ms;
using dmv7test::k1ms;
using dmv7test::k200us;
using dmv7test::k500us;
using dmv7test::P;
using ::testing::ElementsAre;

// Colour of the drawn curve's points and of the rubber band. PlotsIn compares it with each plot's
// colour exactly, so any other shade is not counted.
constexpr int kRot = 0xFF0000;

// Adds one helper to the editing fixture. Each test starts from the window as SetUp leaves it,
// with its curve set through Kurve.
class Bearbeiten : public dmv7test::KurvenBearbeitenTest {
  protected:
    // A new point at x with "Punkt zeichnen" and "1ms".
    void Zeichnen(double x, double y) {
        // The tool, then the time base, then a click. The time base has to be chosen before the
        // click, because the new point takes the time base that is current when the click comes.
        Werkzeug(KURVEN_BEARBEITEN_ZEICHNEN);
        Zeitbasis("1ms");
        // A click is a drag of one position: press and release at the same place. It adds one
        // point and one undo step.
        GraphKlick(x, y);
    }
};

// ---- Undo and redo ---------------------------------------------------------------------

TEST_F(Bearbeiten, ElfZeichnungenZehnRueckgaengigUndDerElfteIstGedimmt) {
    // A single point at time 0 with one tick of 10 ms, so each drawing in the loop appends to the
    // end.
    Kurve({P(0, 1, k10ms)});
    std::vector<std::vector<KurvenPunkt>> nach;  // nach[n - 1]: after drawing n
    for (int n = 1; n <= 11; ++n) {
        // Two whole 1 ms ticks after the start of the current last point. Each drawing therefore
        // adds exactly one point, and the curve grows from 1 to 12 points.
        Zeichnen(PunktStartzeit(Punkte().size() - 1) + 2000, 100.0 * n);
        nach.push_back(Punkte());
    }
    // Eleven drawings but only ten steps: the ring holds ten, so the snapshot of the first drawing
    // is dropped.
    ASSERT_EQ(Punkte().size(), 12u);
    EXPECT_EQ(Schritte(), 10);
    // Through the menu, the toolbar button and Ctrl+Z by turns.
    for (int u = 1; u <= 10; ++u) {
        // u = 1, 4, 7 and 10 use the menu, u = 2, 5 and 8 the key press, and u = 3, 6 and 9 the
        // toolbar button. All three ways must undo the same single step.
        if (u % 3 == 0) {
            Knopf(KURVEN_BEARBEITEN_RUECKGAENGIG);
        } else if (u % 3 == 1) {
            Rueckgaengig();
        } else {
            d_->PressKey(k_, 'Z' | 0x20000);
        }
        // After u undos the curve must equal the state after drawing 11 - u. For example, u = 10
        // gives nach[0], the curve after the first drawing.
        EXPECT_EQ(Punkte(), nach[static_cast<std::size_t>(10 - u)]) << u;
    }
    // The state before the second drawing, and undo dimmed on item and button.
    EXPECT_EQ(Punkte(), nach[0]);
    // Gedimmt also checks that the menu item and the toolbar button agree, so one call covers
    // both.
    EXPECT_TRUE(Gedimmt(KURVEN_BEARBEITEN_RUECKGAENGIG));
    EXPECT_FALSE(Gedimmt(KURVEN_BEARBEITEN_WIEDERHERST));
    // Undo on an empty ring, once by menu and once by button, changes neither the curve nor the
    // ten redo steps.
    Rueckgaengig();
    Knopf(KURVEN_BEARBEITEN_RUECKGAENGIG);
    EXPECT_EQ(Punkte(), nach[0]);
    EXPECT_EQ(Ring().wiederherstellenAnzahl, 10);
}

// Three drawings on a one-point curve give four points and three steps.
TEST_F(Bearbeiten, UndoRedoUndEineAenderungDanach) {
    Kurve({P(0, 1, k10ms)});
    Zeichnen(20000, 100);
    Zeichnen(40000, 200);
    Zeichnen(60000, 300);
    const std::vector<KurvenPunkt> alle = Punkte();
    // Two undos and two redos: the curve and both counters as before.
    Rueckgaengig();
    Rueckgaengig();
    // Two undos leave the first point and the first drawn point.
    EXPECT_EQ(Punkte().size(), 2u);
    EXPECT_FALSE(Gedimmt(KURVEN_BEARBEITEN_WIEDERHERST));
    Wiederherstellen();
    // The second redo goes through the key press, so menu and key must share one redo ring.
    d_->PressKey(k_, 'Y' | 0x20000);
    EXPECT_EQ(Punkte(), alle);
    EXPECT_EQ(Schritte(), 3);
    // After the redos the counts are back to 3 undo and 0 redo, and redo is dimmed again.
    EXPECT_EQ(Ring().wiederherstellenAnzahl, 0);
    EXPECT_TRUE(Gedimmt(KURVEN_BEARBEITEN_WIEDERHERST));
    // An undo and then an edit: redo is gone.
    Rueckgaengig();
    // An edit after an undo discards the redo step. The undo left three points, so this drawing
    // makes four again.
    Zeichnen(80000, 400);
    EXPECT_TRUE(Gedimmt(KURVEN_BEARBEITEN_WIEDERHERST));
    EXPECT_EQ(Ring().wiederherstellenAnzahl, 0);
    // With nothing to redo, this call must not change the curve, so its last y stays 400.
    Wiederherstellen();
    EXPECT_EQ(Punkte().back().y, 400);
    EXPECT_EQ(Punkte().size(), 4u);
}

TEST_F(Bearbeiten, JedeKurveHatIhrenRingUndDieDimmungFolgtDerAuswahl) {
    // Curve 2 is chosen before Kurve, so the fixture fills index 1 and Punkte() and Schritte()
    // refer to it.
    Menue(k_, KURVEN_ANSICHT_KURVE_K2);
    Kurve({P(0, 1, k10ms)});
    Zeichnen(20000, 100);
    Zeichnen(40000, 200);
    Zeichnen(60000, 300);
    EXPECT_FALSE(Gedimmt(KURVEN_BEARBEITEN_RUECKGAENGIG));
    Menue(k_, KURVEN_ANSICHT_KURVE_K1);
    // Dimming follows the selected curve's own ring. Curve 1 has no steps, so both items are
    // dimmed.
    EXPECT_TRUE(Gedimmt(KURVEN_BEARBEITEN_RUECKGAENGIG));
    EXPECT_TRUE(Gedimmt(KURVEN_BEARBEITEN_WIEDERHERST));
    // Undo on curve 1 has nothing to take, and curve 2 keeps its points.
    Rueckgaengig();
    // Undo while curve 1 is selected must not touch curve 2's four points.
    EXPECT_EQ(Punkte(1).size(), 4u);
    // Curve 2 is chosen this time through its toolbar button, which must refresh the dimming just
    // as the menu does.
    d_->ClickToolbar(sgToolbar, ui::Toolbar_GetIndexFromMenu(sgToolbar, KURVEN_ANSICHT_KURVE_K2));
    EXPECT_FALSE(Gedimmt(KURVEN_BEARBEITEN_RUECKGAENGIG));
    Rueckgaengig();
    EXPECT_EQ(Punkte(1).size(), 3u);
    // Curve 1's ring and points stay as SetUp and the other curve's edits left them.
    EXPECT_EQ(Schritte(0), 0);
    EXPECT_EQ(Punkte(0), std::vector<KurvenPunkt>{P(0, 1, k10ms)});
    // Back on curve 1: redo dimmed again, although curve 2 has one.
    Menue(k_, KURVEN_ANSICHT_KURVE_K1);
    EXPECT_TRUE(Gedimmt(KURVEN_BEARBEITEN_WIEDERHERST));
    Menue(k_, KURVEN_ANSICHT_KURVE_K2);
    EXPECT_FALSE(Gedimmt(KURVEN_BEARBEITEN_WIEDERHERST));
}

// The changed flag is set by edits but not by undo or redo.
TEST_F(Bearbeiten, EinGespeichertesFlagBleibtBeiUndoUndRedoGeloescht) {
    Kurve({P(0, 1, k10ms)});
    Zeichnen(20000, 100);
    EXPECT_EQ(sgKurvenGeaendert, 1);
    Zeichnen(40000, 200);
    // Clearing the flag here stands for a save, so the undo and redo that follow start from a
    // saved state.
    sgKurvenGeaendert = 0;  // as a save leaves it
    Rueckgaengig();
    Rueckgaengig();
    Wiederherstellen();
    EXPECT_EQ(sgKurvenGeaendert, 0);
    // With the flag clear, the check run on closing reports no unsaved curves and asks no
    // question.
    EXPECT_EQ(AbbruchWeilKurvenNichtGespeichert(), 0);  // no question at the end
    Zeichnen(60000, 300);
    // A real edit sets the flag again.
    EXPECT_EQ(sgKurvenGeaendert, 1);
}

// ---- Clipboard --------------------------------------------------------------------------

// A, B, C and the last point D: 0, 20000, 50000, 54000; 55000 us in all.
const std::vector<KurvenPunkt> kVierPunkte = {P(100, 2, k10ms), P(200, 3, k10ms), P(300, 4, k1ms),
                                              P(400, 1, k1ms)};
// A clipboard point of five 1 ms ticks (5000 us). The marks expected after a paste follow from
// this length.
const KurvenPunkt kX = P(999, 5, k1ms);

// Each case starts from the four points and its own clipboard, runs its steps, then checks curve,
// clipboard, step count, changed flag and mark. Finally it undoes every step back to the four
// points.
TEST_F(Bearbeiten, ZwischenablageAufDerMarkierung) {
    // A step is either a menu command or, when menue is 0, a drag that sets a mark from s to e.
    struct Schritt {
        int menue;  // 0: set the mark from s to e instead
        double s = 0, e = 0;
    };
    auto M = [](double s, double e) { return Schritt{0, s, e}; };
    // Only menue is given, so s and e stay 0 and are not used.
    const Schritt alles{KURVEN_BEARBEITEN_ALLESMARKIEREN};
    const Schritt loeschen{KURVEN_BEARBEITEN_LOESCHEN};
    const Schritt kopieren{KURVEN_BEARBEITEN_KOPIEREN};
    const Schritt ausschneiden{KURVEN_BEARBEITEN_AUSSCHNEIDEN};
    const Schritt einfuegen{KURVEN_BEARBEITEN_EINFUEGEN};
    struct Fall {
        const char* was;
        std::vector<KurvenPunkt> ablage;  // the clipboard before
        std::vector<Schritt> schritte;
        std::vector<KurvenPunkt> kurve, ablageNachher;
        int schritteNachher;
        Markierung marke;  // afterwards
    };
    // The four points by name, so expected curves can be written as A, B, Y(kX, 300) and so on.
    const auto [A, B, C, D] =
        std::tuple(kVierPunkte[0], kVierPunkte[1], kVierPunkte[2], kVierPunkte[3]);
    // Returns a copy of a point with another y. In every paste case the block's first point takes
    // the y of the point that follows the block: for example 300 from C, or 400 from D.
    auto Y = [](KurvenPunkt p, int y) {
        p.y = y;
        return p;
    };
    const Fall faelle[] = {
        {"Alles Markieren, Löschen: the last point stays",
         {},
         {alles, loeschen},
         {D},
         {},
         1,
         {0, 55000, 0}},
        {"cut, paste without a mark, mark all, paste back",
         {},
         {alles, ausschneiden, einfuegen, alles, einfuegen},
         {Y(A, 400), B, C, D},
         {A, B, C},
         2,
         {54000.05, 54000.05, 1}},
        {"a mark at a point's start takes it",
         {},
         {M(20000, 54000), kopieren},
         kVierPunkte,
         {B, C},
         0,
         {20000, 54000, 1}},
        {"one microsecond later it does not",
         {},
         {M(20001, 54000), kopieren},
         kVierPunkte,
         {C},
         0,
         {20001, 54000, 1}},
        {"a mark inside one line: copy keeps the clipboard",
         {kX},
         {M(21000, 30000), kopieren},
         kVierPunkte,
         {kX},
         0,
         {21000, 30000, 1}},
        {"a mark inside one line: delete takes no snapshot",
         {kX},
         {M(21000, 30000), loeschen},
         kVierPunkte,
         {kX},
         0,
         {21000, 30000, 0}},
        {"a mark inside one line: paste behind the point whose line holds it",
         {kX},
         {M(21000, 30000), einfuegen},
         {A, B, Y(kX, 300), C, D},
         {kX},
         1,
         {55000.05, 55000.05, 1}},
        {"a second paste at the shrunken mark: behind the point after the first block",
         {kX},
         {M(21000, 30000), einfuegen, einfuegen},
         {A, B, Y(kX, 300), C, Y(kX, 400), D},
         {kX},
         2,
         {64000.05, 64000.05, 1}},
        {"an empty clipboard still takes a snapshot and deletes",
         {},
         {M(20000, 54000), einfuegen},
         {A, D},
         {},
         1,
         {20000.05, 20000.05, 1}},
        {"a paste in the closing line lands in front of the last point",
         {kX},
         {M(54500, 54500), einfuegen},
         {A, B, C, Y(kX, 400), D},
         {kX},
         1,
         {59000.05, 59000.05, 1}},
        {"a mark from 0 pastes behind the point after the range",
         {kX},
         {M(0, 50000), einfuegen},
         {C, Y(kX, 400), D},
         {kX},
         1,
         {9000.05, 9000.05, 1}},
        {"cut and paste at the same place",
         {},
         {M(20000, 54000), ausschneiden, M(20000, 20000), einfuegen},
         {A, Y(B, 400), C, D},
         {B, C},
         2,
         {54000.05, 54000.05, 1}},
    };
    // Worked example for "a mark from 0": A and B start inside 0..50000 and are deleted. kX goes
    // behind C, so C runs 0-4000, kX 4000-9000 and D starts at 9000. The mark shrinks to 9000.05,
    // just past the pasted block.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Kurve(kVierPunkte);
        // The clipboard and the mark are set for each case, so no case inherits them from the one
        // before.
        sgZwischenablage.punkte.assign(f.ablage.begin(), f.ablage.end());
        sgZwischenablage.anzahl = static_cast<int>(f.ablage.size());
        sgMarkierung = {};
        for (const Schritt& s : f.schritte) {
            if (s.menue == 0) {
                // Both ends lie at y = 100. Only the x positions matter for a mark.
                Ziehen({{s.s, 100}, {s.e, 100}});  // with "Markieren", the tool at start
            } else {
                Menue(k_, s.menue);
            }
        }
        EXPECT_EQ(Punkte(), f.kurve);
        EXPECT_EQ(
            std::vector<KurvenPunkt>(sgZwischenablage.punkte.begin(),
                                     sgZwischenablage.punkte.begin() + sgZwischenablage.anzahl),
            f.ablageNachher);
        EXPECT_EQ(Schritte(), f.schritteNachher);
        // The changed flag is expected to be 1 exactly when the case recorded at least one step,
        // whatever the command was.
        EXPECT_EQ(sgKurvenGeaendert, f.schritteNachher > 0 ? 1 : 0);
        EXPECT_EQ(sgMarkierung.aktiv, f.marke.aktiv);
        // An inactive mark's start and end are not compared, so cases with aktiv 0 may give them
        // freely.
        if (f.marke.aktiv != 0) {
            EXPECT_DOUBLE_EQ(sgMarkierung.start, f.marke.start);
            EXPECT_DOUBLE_EQ(sgMarkierung.ende, f.marke.ende);
        }
        // Every cut, delete and paste is undone in one step each.
        for (int i = 0; i < f.schritteNachher; ++i) {
            // One undo per recorded step. Cases with 0 steps skip this and must already equal the
            // four points.
            Rueckgaengig();
        }
        EXPECT_EQ(Punkte(), kVierPunkte);
    }
}

TEST_F(Bearbeiten, EinfuegenOhneSpeicherAendertNichts) {
    Kurve(kVierPunkte);
    // Three points on the clipboard and an active mark. A paste that succeeded would delete B and
    // C and insert three points.
    sgZwischenablage.punkte.assign(3, kX);
    sgZwischenablage.anzahl = 3;
    sgMarkierung = {.start = 20000, .ende = 54000, .aktiv = 1};
    // The allocation failure is armed before the menu call, so it hits paste's first reservation.
    util::FailAllocation(1);  // the final array, reserved first
    // The message is announced before the menu call that raises it.
    d_->ExpectMessage("Fehler #600461", "Speicherreservierung fehlgeschlagen");
    Menue(k_, KURVEN_BEARBEITEN_EINFUEGEN);
    // After the failed paste everything is as before: the points, an empty ring, a clear changed
    // flag, the dimmed undo, the mark's start and the clipboard's three points.
    EXPECT_EQ(Punkte(), kVierPunkte);
    EXPECT_EQ(Schritte(), 0);
    EXPECT_EQ(sgKurvenGeaendert, 0);
    EXPECT_TRUE(Gedimmt(KURVEN_BEARBEITEN_RUECKGAENGIG));
    EXPECT_EQ(sgMarkierung.start, 20000);
    EXPECT_EQ(sgZwischenablage.anzahl, 3);
}

TEST_F(Bearbeiten, AusschneidenOhneSpeicherBehaeltDiePunkte) {
    Kurve(kVierPunkte);
    // One known point on the clipboard, so an overwrite by copy would show.
    sgZwischenablage.punkte.assign(1, kX);
    sgZwischenablage.anzahl = 1;
    sgMarkierung = {.start = 20000, .ende = 54000, .aktiv = 1};
    // Copy alone: the clipboard stays as it was.
    util::FailAllocation(1);
    d_->ExpectMessage("Fehler #600460", "Speicherreservierung fehlgeschlagen");
    // A failed copy reports error 600460 and keeps the old one-point clipboard.
    Menue(k_, KURVEN_BEARBEITEN_KOPIEREN);
    EXPECT_EQ(sgZwischenablage.anzahl, 1);
    // A cut that cannot copy deletes nothing: the points would be lost.
    util::FailAllocation(1);
    d_->ExpectMessage("Fehler #600460", "Speicherreservierung fehlgeschlagen");
    // A cut reports the same error as a copy, and on that failure it deletes nothing and records
    // no step.
    Menue(k_, KURVEN_BEARBEITEN_AUSSCHNEIDEN);
    EXPECT_EQ(Punkte(), kVierPunkte);
    EXPECT_EQ(Schritte(), 0);
    EXPECT_EQ(sgZwischenablage.punkte[0], kX);
    // The mark stays active after the failed cut.
    EXPECT_EQ(sgMarkierung.aktiv, 1);
}

// ---- Drawing ---------------------------------------------------------------------------

TEST_F(Bearbeiten, ZeichnenMitGummibandVomLetztenPunkt) {
    // The curve starts with one point at time 0 and y 0, so the rubber band starts from (0, 0).
    Kurve({P(0, 1, k10ms)});
    Werkzeug(KURVEN_BEARBEITEN_ZEICHNEN);
    Zeitbasis("1ms");
    // The rubber band starts at time 0 and snaps to whole ticks of 1 ms.
    Druecken(3200, 2000.4);
    // Two red points after the press: the curve's one point and the band's end point.
    ASSERT_EQ(PlotsIn(kRot, ui::PlotKind::Point).size(), 1u + 1u);  // curve point + band
    // Handles taken after the press, so the move's new plots can be told apart.
    const std::set<int> vorher = Handles();
    Bewegen(3300, 2000.4);
    const auto band = NeuePlots(vorher);
    // The move draws two plots: the band's line and its end point.
    ASSERT_EQ(band.size(), 2u);
    EXPECT_EQ(band[0].kind, ui::PlotKind::Line);
    EXPECT_THAT((std::vector<double>{band[0].x0, band[0].y0, band[0].x1, band[0].y1}),
                ElementsAre(0, 0, 3000, 2000));
    EXPECT_EQ(band[1].kind, ui::PlotKind::Point);
    EXPECT_EQ(band[1].color, kRot);
    EXPECT_EQ(band[1].style, ui::kPointSolidSquare);
    // The read-out shows the snapped place: 3 ms and 2000 digits as bar, which is 2000 / 409.5 x
    // 50 - 50, about 194.2.
    EXPECT_EQ(d_->Number(k_, KURVENPNL_XMILISEKUNDEN), 3.0);
    EXPECT_DOUBLE_EQ(d_->Number(k_, KURVENPNL_Y), 2000 / 409.5 * 50 - 50);  // bar of output 1
    // The band of the press went when the move drew its own.
    EXPECT_EQ(Plots().size(), vorher.size());
    Bewegen(3200, 2000.4);
    Loslassen();
    // The release adds a point at the snapped place. The old last point's line becomes 3 ticks of
    // 1 ms, reaching from 0 to 3000, and the new point gets a closing line of one tick.
    EXPECT_EQ(Punkte(), (std::vector<KurvenPunkt>{P(0, 3, k1ms), P(2000, 1, k1ms)}));
    EXPECT_EQ(Schritte(), 1);
    // Left of the last start: a line of one tick.
    GraphKlick(1000, 500);
    EXPECT_EQ(Punkte(),
              (std::vector<KurvenPunkt>{P(0, 3, k1ms), P(2000, 1, k1ms), P(500, 1, k1ms)}));
}

TEST_F(Bearbeiten, ZeichnenBisViertausendfuenfundneunzigTicks) {
    struct Fall {
        double x;
        const char* ablehnung;
    };
    const Fall faelle[] = {
        {4095000.0, nullptr},
        {4095300.0, "Gerade zu lang!\nWählen Sie eine größere Zeiteinheit."},
        {4095499.0, "Gerade zu lang!\nWählen Sie eine größere Zeiteinheit."},
    };
    // The tool and the time base are set once, since Kurve changes neither.
    Werkzeug(KURVEN_BEARBEITEN_ZEICHNEN);
    Zeitbasis("1ms");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.x);
        // The view reaches 5 s, so x positions past 4095 ms can be clicked.
        Kurve({P(0, 1, k10ms)}, 5e6);
        if (f.ablehnung != nullptr) {
            d_->ExpectMessage("Fehler", f.ablehnung);
        }
        // 4095000 us is 4095 whole 1 ms ticks after the start at 0 and is accepted. The two larger
        // positions lie past that and are refused.
        GraphKlick(f.x, 100);
        if (f.ablehnung != nullptr) {
            // A refused drawing leaves the curve and the ring as they were.
            EXPECT_EQ(Punkte(), std::vector<KurvenPunkt>{P(0, 1, k10ms)});
            EXPECT_EQ(Schritte(), 0);
        } else {
            EXPECT_EQ(Punkte(), (std::vector<KurvenPunkt>{P(0, 4095, k1ms), P(100, 1, k1ms)}));
        }
    }
}

TEST_F(Bearbeiten, ZeichnenVerweigertDieZeitbasenDesModus) {
    const char* k100im4 = "Zeitbasis von 100us ist im\n4-Kurven-Modus nicht erlaubt.";
    const char* k200im4 = "Zeitbasis von 200us ist im\n4-Kurven-Modus nicht erlaubt.";
    const char* k100im2 = "Zeitbasis von 100us ist im\n2-Kurven-Modus nicht erlaubt.";
    const char* k500im2 = "Zeitbasis von 500us ist im\n2-Kurven-Modus nicht erlaubt.";
    struct Fall {
        int modus;
        const char* zeitbasis;
        const char* ablehnung;
    };
    std::vector<Fall> faelle = {{4, "100us", k100im4}, {4, "200us", k200im4},
                                {4, "500us", nullptr}, {2, "100us", k100im2},
                                {2, "500us", k500im2}, {2, "200us", nullptr}};
    // In mode 1 every code in kZeitbasisCodes must be accepted.
    for (int code : kZeitbasisCodes) {
        faelle.push_back({1, ZeitbasisText(code), nullptr});
    }
    Werkzeug(KURVEN_BEARBEITEN_ZEICHNEN);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.modus) + " " + f.zeitbasis);
        Kurve({P(0, 1, k10ms)});
        // The mode is set before the time base, so the check on drawing sees both.
        Modus(f.modus);
        Zeitbasis(f.zeitbasis);
        if (f.ablehnung != nullptr) {
            d_->ExpectMessage("Fehler", f.ablehnung);
        }
        GraphKlick(10000, 100);
        // A refusal leaves the single point and no step. An accepted drawing adds one point and
        // one step.
        EXPECT_EQ(Punkte().size(), f.ablehnung != nullptr ? 1u : 2u);
        EXPECT_EQ(Schritte(), f.ablehnung != nullptr ? 0 : 1);
    }
}

TEST_F(Bearbeiten, ZeichnenAufDemYRaster) {
    struct Fall {
        const char* was;
        double raster;
        double skalaMin, skalaMax;  // output 1: 1..9 V shown as these
        double y;
        int erwartet;
    };
    // On 0..400 bar a raster step of r bar is r x 8.19 digits from physical zero at 409.5.
    const Fall faelle[] = {
        {"25 bar: 1000 snaps to 1024 (75 bar is 1023.75)", 25, 0, 400, 1000, 1024},
        {"80 bar near the top: 480 bar is clamped to 4095", 80, 0, 400, 4090, 4095},
        {"raster 0: only rounded", 0, 0, 400, 1000.4, 1000},
        // 409.5 + 2 x 245.7 = 900.9; from digital 0 it would be 4 x 245.7 = 982.8.
        {"anchored at physical zero, not at digital 0", 30, 0, 400, 1000, 901},
        {"a degenerate scaling leaves Y unsnapped", 0.5, 3, 3, 1000, 1000},
    };
    Werkzeug(KURVEN_BEARBEITEN_ZEICHNEN);
    Zeitbasis("1ms");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The scaling of output 1 is set for each case before the curve is drawn, so the raster is
        // computed from this case's bar range.
        gKonfig.outskalamin[0] = f.skalaMin;
        gKonfig.outskalamax[0] = f.skalaMax;
        Kurve({P(0, 1, k10ms)});
        // The raster step in bar is typed into its field. A step of 0 disables snapping and leaves
        // only rounding.
        d_->EnterNumber(k_, KURVENPNL_YRASTER, f.raster);
        // A click at 5000 us, five 1 ms ticks after the curve's start.
        GraphKlick(5000, f.y);
        ASSERT_EQ(Punkte().size(), 2u);
        // Worked example for the first case: 25 bar is 204.75 digits. (1000 - 409.5) / 204.75 is
        // about 2.88, which goes to 3 steps, and 409.5 + 614.25 = 1023.75, stored as 1024.
        EXPECT_EQ(Punkte()[1].y, f.erwartet);
    }
}

// ---- Moving ---------------------------------------------------------------------------

TEST_F(Bearbeiten, VerschiebenImRasterDerGroeberenGerade) {
    struct Fall {
        const char* was;
        std::vector<KurvenPunkt> vorher;
        std::vector<std::pair<double, double>> zug;
        std::vector<KurvenPunkt> nachher;  // empty: refused
        const char* ablehnung = nullptr;
        double dauer = 0;  // the curve's duration afterwards; 0: as before
    };
    // Worked example for the second case: the points start at 0, 5000 and 35000. Dragging the
    // middle one to 17000 picks 35000 - 2 x 10000 = 15000, so the first line becomes 15 ms and the
    // second two 10 ms ticks.
    const Fall faelle[] = {
        {"the first point moves in Y only",
         {P(1000, 5, k1ms), P(2000, 3, k10ms), P(3000, 1, k10ms)},
         {{0, 1000}, {3000, 500}},
         {P(500, 5, k1ms), P(2000, 3, k10ms), P(3000, 1, k10ms)}},
        {"1 ms before 10 ms: steps of 10 ms counted back from the next point",
         {P(1000, 5, k1ms), P(2000, 3, k10ms), P(3000, 1, k10ms)},
         {{5000, 2000}, {17000, 2500}},
         {P(1000, 15, k1ms), P(2500, 2, k10ms), P(3000, 1, k10ms)}},
        {"10 ms before 1 ms: steps of 10 ms counted from the previous point",
         {P(1000, 3, k10ms), P(2000, 5, k1ms), P(3000, 1, k10ms)},
         {{30000, 2000}, {17000, 2000}},
         {P(1000, 2, k10ms), P(2000, 15, k1ms), P(3000, 1, k10ms)}},
        {"towards the next point: the last grid point before it",
         {P(1000, 2, k10ms), P(2000, 15, k1ms), P(3000, 1, k10ms)},
         {{20000, 2000}, {36000, 2000}},
         {P(1000, 3, k10ms), P(2000, 5, k1ms), P(3000, 1, k10ms)}},
        {"the last point: the previous line grows, the closing line keeps its tick",
         {P(1000, 2, k10ms), P(2000, 1, k10ms)},
         {{20000, 2000}, {41000, 2500}},
         {P(1000, 4, k10ms), P(2500, 1, k10ms)},
         nullptr,
         50000},
        {"200 us beside 500 us cannot keep the joint duration",
         {P(1000, 10, k200us), P(2000, 4, k500us), P(3000, 1, k500us)},
         {{2000, 2000}, {2600, 2000}},
         {},
         "Unvorhergesehene Operation."},
        {"200 us beside 500 us where it fits",
         {P(1000, 10, k200us), P(2000, 4, k500us), P(3000, 1, k500us)},
         {{2000, 2000}, {3000, 2000}},
         {P(1000, 15, k200us), P(2000, 2, k500us), P(3000, 1, k500us)}},
        {"a press and release in place: onto its own snapped place",
         {P(1000, 5, k1ms), P(2000, 3, k10ms), P(3000, 1, k10ms)},
         {{5000, 2000}},
         {P(1000, 5, k1ms), P(2000, 3, k10ms), P(3000, 1, k10ms)}},
    };
    // Mode 1 accepts every time base, so the 200 us and 500 us cases are not refused by the mode.
    Modus(1);
    Werkzeug(KURVEN_BEARBEITEN_VERSCHIEBEN);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The view runs 0..49999 us, so every drag position lies inside it.
        Kurve(f.vorher, 49999);
        // The duration is taken before the drag, to check that an inner move keeps it.
        const double dauer = KurvenGesamtdauer(sgak);
        if (f.ablehnung != nullptr) {
            d_->ExpectMessage("Fehler", f.ablehnung);
        }
        // When the expected result is empty, the drag must be refused: the curve stays as before
        // and no step is recorded.
        Ziehen(f.zug);
        EXPECT_EQ(Punkte(), f.nachher.empty() ? f.vorher : f.nachher);
        EXPECT_EQ(Schritte(), f.nachher.empty() ? 0 : 1);
        // An inner move keeps the curve's duration; the last point's changes it.
        EXPECT_EQ(KurvenGesamtdauer(sgak), f.dauer != 0 ? f.dauer : dauer);
        // After every drag, accepted or refused, this flag is expected to be 1.
        EXPECT_EQ(sgVerschiebePunktSuchen, 1);
    }
}

TEST_F(Bearbeiten, VerschiebenZeigtDenPunktZwischenSeinenNachbarn) {
    // The points start at 0, 5000 and 35000 us.
    Kurve({P(1000, 5, k1ms), P(2000, 3, k10ms), P(3000, 1, k10ms)});
    Werkzeug(KURVEN_BEARBEITEN_VERSCHIEBEN);
    // The press at 5200 is nearest to the point starting at 5000, index 1.
    Druecken(5200, 2100);  // the nearest point is chosen once, at the press
    const std::set<int> vorher = Handles();
    // A move to 17000 snaps to 15000, as in the table above, and y 2500 is kept.
    Bewegen(17000, 2500);
    EXPECT_EQ(sgVerschiebePunkt, 1);
    const auto h = NeuePlots(vorher);
    ASSERT_EQ(h.size(), 3u);
    // Three plots: the line from the previous point at (0, 1000), the line to the next point at
    // (35000, 3000), and the moved point itself.
    EXPECT_THAT((std::vector<double>{h[0].x0, h[0].y0, h[0].x1, h[0].y1}),
                ElementsAre(0, 1000, 15000, 2500));
    EXPECT_THAT((std::vector<double>{h[1].x0, h[1].y0, h[1].x1, h[1].y1}),
                ElementsAre(15000, 2500, 35000, 3000));
    EXPECT_EQ(h[2].kind, ui::PlotKind::Point);
    EXPECT_EQ(h[2].x0, 15000);
    EXPECT_EQ(d_->Number(k_, KURVENPNL_XMILISEKUNDEN), 15.0);
    // A redraw in between took the highlight with it; the next move spares the
    // redraw's plots (its handles are none now, and the layer reuses no handle).
    KurvenNeuZeichnen();
    const std::set<int> neu = Handles();
    Bewegen(7000, 2500);
    for (int handle : neu) {
        EXPECT_TRUE(Handles().contains(handle)) << handle;
    }
    EXPECT_EQ(Handles().size(), neu.size() + 3);
    Loslassen();
    // 7000 snaps back to 35000 - 3 x 10000 = 5000. The first line stays 5 ms, and the moved point
    // takes y 2500.
    EXPECT_EQ(Punkte()[0].laenge, 5);  // 7 ms snaps back to 5 ms, 3 lines of 10 ms after it
    EXPECT_EQ(Punkte()[1].y, 2500);
}

TEST_F(Bearbeiten, MarkierenVonRechtsNachLinks) {
    Kurve(kVierPunkte);
    // A drag from right to left. Start and end are ordered and rounded: 1200.4 becomes 1200 and
    // 5000.2 becomes 5000.
    Ziehen({{5000.2, 100}, {3000, 100}, {1200.4, 100}});
    EXPECT_EQ(sgMarkierung.start, 1200);
    EXPECT_EQ(sgMarkierung.ende, 5000);
    EXPECT_EQ(sgMarkierung.aktiv, 1);
    // The next drag starts a new mark.
    Ziehen({{7000, 100}, {9000.6, 100}});
    EXPECT_EQ(sgMarkierung.start, 7000);
    // 9000.6 rounds up to 9001.
    EXPECT_EQ(sgMarkierung.ende, 9001);
    // Only one dark green rectangle: the old mark's rectangle is gone.
    EXPECT_EQ(PlotsIn(ui::color::kDarkGreen, ui::PlotKind::Rectangle).size(), 1u);
}

// ---- Nearest point, read-out, help --------------------------------------------------------

TEST_F(Bearbeiten, NaechsterPunktInPixelnUndBeiGleichstandDerErste) {
    struct Fall {
        const char* was;
        std::vector<KurvenPunkt> kurve;
        double x, y;
        int erwartet;
    };
    // 1000 pixels for 10000 us, 400 pixels for 4095 digits.
    const Fall faelle[] = {
        {"a tie goes to the lower index",
         {P(1000, 2, k1ms), P(1000, 2, k1ms), P(0, 1, k1ms)},
         1000,
         1000,
         0},
        {"distances are truncated first",
         {P(1000, 2, k1ms), P(1000, 2, k1ms), P(0, 1, k1ms)},
         1000.7,
         1000,
         1},
        {"a truncated tie", {P(1000, 2, k1ms), P(1000, 2, k1ms), P(0, 1, k1ms)}, 999.6, 1000, 0},
        {"nearer in pixels although farther in time",
         {P(1000, 2, k1ms), P(3000, 2, k1ms), P(0, 1, k1ms)},
         1200,
         1000,
         0},
    };
    // The moving tool, so that a press picks the nearest point through the same search.
    Werkzeug(KURVEN_BEARBEITEN_VERSCHIEBEN);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The view is 0..9999 us over 1000 pixels, which is 10 us per pixel.
        Kurve(f.kurve, 9999);
        // For "distances are truncated first", 1000.7 us is 100.07 pixels from the first point and
        // 99.93 from the second. Index 1 is expected.
        EXPECT_EQ(NaechsterKurvenpunkt(f.x, f.y), f.erwartet);
        // The press must choose the same point as the direct call, and the release ends the
        // gesture before the next case.
        Druecken(f.x, f.y);
        EXPECT_EQ(sgVerschiebePunkt, f.erwartet);
        Loslassen();
    }
}

TEST_F(Bearbeiten, AnzeigeVonStundenBisMillisekunden) {
    Kurve({P(0, 1, k10ms)});
    // The view starts at 3723000000 us, which is 1 h 2 min 3 s.
    Ansicht(3723000000.0, 3723009999.0);
    Werkzeug(KURVEN_BEARBEITEN_ZEITBASISZEIG);
    // 4500 us into that second, and y 2047.5 digits, which is 5 V of output 1.
    GraphKlick(3723004500.0, 2047.5);
    EXPECT_EQ(d_->Int(k_, KURVENPNL_XSTUNDEN), 1);
    EXPECT_EQ(d_->Int(k_, KURVENPNL_XMINUTEN), 2);
    EXPECT_EQ(d_->Int(k_, KURVENPNL_XSEKUNDEN), 3);
    EXPECT_DOUBLE_EQ(d_->Number(k_, KURVENPNL_XMILISEKUNDEN), 4.5);
    EXPECT_DOUBLE_EQ(d_->Number(k_, KURVENPNL_Y), 200.0);  // 5 V of output 1: 5 x 50 - 50 bar
    // The indicator shows the time base of the curve's one point.
    EXPECT_EQ(d_->ItemLabel(k_, KURVENPNL_ZEITBASISINDICATOR), "10ms");
    // Reading out records no step.
    EXPECT_EQ(Schritte(), 0);
}

TEST_F(Bearbeiten, DirekthilfeAufDemGraphenAendertNichts) {
    Kurve(kVierPunkte);
    Werkzeug(KURVEN_BEARBEITEN_ZEICHNEN);
    Menue(k_, KURVEN_HILFE_WASISTDAS);
    // Help texts gathered before are cleared, so the drag's text is the only one.
    hilfetexte_.clear();
    const std::set<int> vorher = Handles();
    // With direct help on, a drag with the drawing tool only shows the graph's help.
    Ziehen({{60000, 100}, {70000, 200}});
    ASSERT_EQ(hilfetexte_.size(), 1u);
    EXPECT_EQ(hilfetexte_[0],
              "Graphische Darstellung der Kurven, die die DMV-7 ausgeben soll.\nRote Linien      = "
              "intern gespeicherte Geraden. \nBlaue Linien    = digitalisierte Geraden wie sie "
              "tatsächlich ausgegeben werden.\nHellrote Linie   = letztes Geradenstück (siehe "
              "unten)\nHellblaue Linie = digitalisiertes letztes Geradenstück (siehe "
              "unten)\n\nDas 'letzte Geradenstück':\nAm Ende der Gesammtkurve ist immer ein "
              "Geradenstück mit der\nLänge Eins und der Zeitbasis des letzten gezeichneten "
              "Punktes\n(Zeitbasis kann mit 'Zeitbasis ändern' geändert werden). Es\ndient dazu, "
              "den letzten Punkt  mit dem ersten Punkt zu verbinden\nwegen der zyklischen "
              "Abarbeitung der Kurven muß das Kurvenende\nimmer in den Kurvenanfang "
              "übergehen).\nDieses Geradenstück wird wie der Rest der der Kurve von der "
              "DMV-7\nausgegeben, es wird jedoch beim Zeichnen eines neuen "
              "Kurvenabschnitts\nautomatisch gelöscht und in evtl. veränderter Form neu erstellt.");
    EXPECT_EQ(Punkte(), kVierPunkte);
    EXPECT_EQ(Schritte(), 0);
    // No rubber band and no other new plot: the graph keeps exactly its plots from before the
    // drag.
    EXPECT_EQ(Handles(), vorher);  // no rubber band either
}

}  // namespace
