// A seeded random run over four curves: every tool, the clipboard commands, undo and
// redo, with the curves' own rings. After each step the curve has the shape the box
// can play (at least one point, lengths 1..4095, values 0..4095, time bases the mode
// allows), a change always came after a snapshot, and each undo gives back exactly
// the curve before the edit it takes back. Run under the sanitizers by the asan tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "curves/KurvenAenderungen.h"
#include "curves/KurvenModell.h"
#include "curves/Zeitbasis.h"
#include "curves/editor/Rueckgaengig.h"
#include "frame/KonfigDaten.h"

namespace {

using Zustand = std::vector<std::array<int, 3>>;

// Copies the first `anzahl` points as (y, length, time base) triples. Entries of `punkte` beyond
// `anzahl` are ignored, so stale storage cannot affect comparisons.
Zustand Jetzt(int k) {
    const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
    Zustand z;
    for (int i = 0; i < kurve.anzahl; ++i) {
        const KurvenPunkt& p = kurve.punkte[static_cast<std::size_t>(i)];
        z.push_back({p.y, p.laenge, p.zeitbasis});
    }
    return z;
}

// What the rings should hold, told apart from them: per curve the states to go back
// and forth to, ten at most.
struct Erwartet {
    // A model of the undo ring kept apart from it. `zurueck` holds the states undo should return,
    // newest at the back, and `vor` holds those redo should return.
    std::deque<Zustand> zurueck, vor;
};
// One model per curve, because each curve has its own ring.
std::array<Erwartet, kKurven> gErwartet;
// Snapshots taken in the current step, reset before each step.
int gSicherungen = 0;

// The callback every edit receives. It updates the model like a ring (push the current state, keep
// at most ten, drop all redos) and then takes the real snapshot with RingSichern, so that the
// model and the ring move in step.
void Sichern() {
    ++gSicherungen;
    Erwartet& e = gErwartet[static_cast<std::size_t>(sgak)];
    e.zurueck.push_back(Jetzt(sgak));
    if (e.zurueck.size() > 10) {
        e.zurueck.pop_front();
    }
    e.vor.clear();
    KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(sgak)];
    RingSichern(sgRueckgaengigRing[static_cast<std::size_t>(sgak)], {kurve.anzahl, kurve.punkte},
                sgKurvenGeaendert, {});
}

// A time base is acceptable only if it is one of the known codes and the mode does not forbid it.
bool Erlaubt(int modus, int code) {
    return std::find(kZeitbasisCodes.begin(), kZeitbasisCodes.end(), code) !=
               kZeitbasisCodes.end() &&
           ZeitbasisVerboten(modus, code) == nullptr;
}

// The shape the box can play, checked point by point. ASSERT stops at the first bad point, and the
// message names the step and the point.
void FormPruefen(int k, int modus, const std::string& schritt) {
    const KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(k)];
    ASSERT_GE(kurve.anzahl, 1) << schritt;
    ASSERT_GE(kurve.punkte.size(), static_cast<std::size_t>(kurve.anzahl)) << schritt;
    for (int i = 0; i < kurve.anzahl; ++i) {
        const KurvenPunkt& p = kurve.punkte[static_cast<std::size_t>(i)];
        ASSERT_GE(p.laenge, 1) << schritt << " point " << i;
        ASSERT_LE(p.laenge, 4095) << schritt << " point " << i;
        ASSERT_GE(p.y, 0) << schritt << " point " << i;
        ASSERT_LE(p.y, 4095) << schritt << " point " << i;
        ASSERT_TRUE(Erlaubt(modus, p.zeitbasis)) << schritt << " point " << i;
    }
}

class KurvenZufall : public ::testing::TestWithParam<int> {
  protected:
    // Resets the curve model and storage, the configuration and the expected rings, so that each
    // mode's run starts from the same state.
    void SetUp() override {
        KurvenmodellZuruecksetzen();
        ASSERT_EQ(KurvenspeicherInit(), 0);
        gKonfig = KonfigStandard();
        gErwartet = {};
    }
    void TearDown() override { KurvenmodellZuruecksetzen(); }
};

// Draws 4000 random steps on random curves and checks shape, snapshot discipline and ring contents
// after each one.
TEST_P(KurvenZufall, JederSchrittBehaeltDieFormUndUndoGibtZurueck) {
    const int modus = GetParam();
    sgKurvenanzahl = modus;
    // The seed depends only on the mode, so any failing run can be reproduced step for step.
    std::mt19937 zufall(20240611u + static_cast<unsigned>(modus));
    auto zahl = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(zufall); };
    auto wert = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(zufall);
    };
    // Picks uniformly from kZeitbasisCodes[0..7], including time bases the mode forbids, so that
    // refusals get exercised.
    auto code = [&] { return kZeitbasisCodes[static_cast<std::size_t>(zahl(0, 7))]; };
    int undos = 0, aenderungen = 0;
    for (int n = 0; n < 4000; ++n) {
        sgak = zahl(0, kKurven - 1);
        KurvenDaten& kurve = sgKurven[static_cast<std::size_t>(sgak)];
        RueckgaengigRing& ring = sgRueckgaengigRing[static_cast<std::size_t>(sgak)];
        Erwartet& erwartet = gErwartet[static_cast<std::size_t>(sgak)];
        const Zustand vorher = Jetzt(sgak);
        // The curve's duration bounds the random times, which reach 10% beyond each end so that
        // some land outside the curve.
        const double dauer = KurvenGesamtdauer(sgak);
        const int letzter = kurve.anzahl - 1;
        auto irgendwann = [&] { return wert(-0.1 * dauer, 1.1 * dauer); };
        auto punkt = [&] { return zahl(0, letzter); };
        // Kinds 0..10 are edits, with appending drawn twice as often. Kinds 11 and 12 are undo and
        // 13 is redo.
        const int art = zahl(0, 13);
        const std::string schritt = "step " + std::to_string(n) + " kind " + std::to_string(art);
        gSicherungen = 0;
        switch (art) {
            case 0:
            case 1:  // drawing is what makes curves grow
                (void)PunktAnhaengen(PunktStartzeit(letzter) + wert(-2e3, 5e5), wert(-100, 4200),
                                     code(), zahl(0, 1) * 0.5, Sichern);
                break;
            case 2: {
                const int i = punkt();
                (void)PunktVerschiebenAuf(i, PunktStartzeit(i) + wert(-3e5, 3e5), wert(-50, 4150),
                                          zahl(0, 1) * 0.25, Sichern);
                break;
            }
            case 3:
                (void)GeradeTeilenBei(irgendwann(), Sichern);
                break;
            case 4:
                (void)PunktAufloesenBei(punkt(), Sichern);
                break;
            case 5:
                (void)ZeitbasisSetzen(irgendwann(), code(), Sichern);
                break;
            case 6: {
                const int i = GeradeBeiZeit(irgendwann());
                const std::int64_t tick = TickMikrosekunden(code());
                (void)GeradenlaengeSetzen(i, tick * zahl(-2, 5000) + zahl(0, 3) * 50, Sichern);
                break;
            }
            case 7: {
                const int i = punkt();
                const std::int64_t verschiebung = TickMikrosekunden(code()) * zahl(-20, 20);
                std::optional<std::int64_t> zeit;
                if (zahl(0, 1) == 1) {
                    zeit = StartzeitUs(i) + verschiebung;
                }
                std::optional<double> y;
                if (zahl(0, 1) == 1) {
                    y = wert(-10, 4110);
                }
                (void)PunktkoordinatenSetzen(i, zeit, y, Sichern);
                break;
            }
            case 8:
                (void)ZwischenablageFuellen(irgendwann(), irgendwann());
                break;
            case 9: {
                const double s = irgendwann();
                (void)MarkiertePunkteEntfernen(s, s + wert(0, 0.5 * dauer), Sichern);
                break;
            }
            case 10: {
                const double s = irgendwann();
                double marke = 0;
                // Pasting must report 0 even at random positions and with an empty or stale
                // clipboard.
                ASSERT_EQ(ZwischenablageEinsetzen(s, s + wert(0, 0.2 * dauer), Sichern, &marke), 0);
                break;
            }
            case 11:
            case 12:
                // Undo is tried only when the model expects an entry. The ring's count is checked
                // first, and the current state is moved to the redo list.
                if (!erwartet.zurueck.empty()) {
                    ASSERT_EQ(ring.rueckgaengigAnzahl, static_cast<int>(erwartet.zurueck.size()));
                    erwartet.vor.push_back(vorher);
                    RingRueckgaengig(ring, {kurve.anzahl, kurve.punkte}, {});
                    ASSERT_EQ(Jetzt(sgak), erwartet.zurueck.back()) << schritt;
                    erwartet.zurueck.pop_back();
                    ++undos;
                } else {
                    EXPECT_EQ(ring.rueckgaengigAnzahl, 0);
                }
                break;
            default:
                // Redo mirrors undo: the current state goes back onto the undo list and the curve
                // must equal the newest redo state.
                if (!erwartet.vor.empty()) {
                    erwartet.zurueck.push_back(vorher);
                    RingWiederherstellen(ring, {kurve.anzahl, kurve.punkte}, {});
                    ASSERT_EQ(Jetzt(sgak), erwartet.vor.back()) << schritt;
                    erwartet.vor.pop_back();
                } else {
                    EXPECT_EQ(ring.wiederherstellenAnzahl, 0);
                }
                break;
        }
        FormPruefen(sgak, modus, schritt);
        // Only kinds 0..10 call Sichern. Undo and redo change the curve without a snapshot.
        if (art <= 10) {
            // One snapshot at most, and a changed curve only after one.
            ASSERT_LE(gSicherungen, 1) << schritt;
            if (gSicherungen == 0) {
                ASSERT_EQ(Jetzt(sgak), vorher) << schritt;
            } else {
                ++aenderungen;
            }
        }
        // The ring's counts must match the model after every step, including after the trimming
        // below, which takes its own snapshot.
        ASSERT_EQ(ring.rueckgaengigAnzahl, static_cast<int>(erwartet.zurueck.size())) << schritt;
        ASSERT_EQ(ring.wiederherstellenAnzahl, static_cast<int>(erwartet.vor.size())) << schritt;
        // Curves of thousands of points get no further here: start some again.
        if (kurve.anzahl > 400) {
            (void)MarkiertePunkteEntfernen(0, KurvenGesamtdauer(sgak), Sichern);
        }
    }
    // The run did what it is for.
    EXPECT_GT(aenderungen, 1000);
    // The run must have undone often enough for the ring checks to mean something.
    EXPECT_GT(undos, 300);
}

// Each mode is its own run with its own seed and its own forbidden time bases.
INSTANTIATE_TEST_SUITE_P(Modi, KurvenZufall, ::testing::Values(1, 2, 4));

}  // namespace
