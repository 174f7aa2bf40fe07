// The line and point tools on the graph as a user meets them: the line-length and point
// pop-ups at the mouse, the time-base menu, split and dissolve, with every refusal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/tests/KurvenBearbeitenFixture.h"
#include "frame/KonfigDaten.h"

namespace {

using dmv7test::k100us;
using dmv7test::k10ms;
using dmv7test::k1min;
using dmv7test::k1ms;
using dmv7test::k1sek;
using dmv7test::k200us;
using dmv7test::k500us;
using dmv7test::P;

constexpr int kGelb = 0xFFFF00;
constexpr int kRot = 0xFF0000;
// The mouse in the curve window while the tools run.
constexpr int kMausX = 300, kMausY = 150;

// One scripted use of a tool. The curve `vorher` is drawn and the mode set. With the mouse at
// kMausX/kMausY, the graph is clicked at (x, y). In the cases here x is a time in microseconds and
// y a digital value. The remaining fields say what must open, what is typed or chosen, which error
// message comes, and what the curve looks like afterwards.
struct Fall {
    const char* was = "";
    std::vector<KurvenPunkt> vorher = {};
    int werkzeug = 0;
    double x = 0, y = 0;
    int modus = 1;
    const char* titel = nullptr;         // the pop-up; nullptr: none opens
    std::vector<double> angezeigt = {};  // std, min, sek, msek (and Y) as it opens
    std::vector<double> eingabe = {};    // typed into those fields; empty: OK as shown
    const char* menue = nullptr;         // the time base chosen; "": none; nullptr: no menu
    const char* ablehnung = nullptr;
    std::vector<KurvenPunkt> nachher = {};  // empty: as before
    // What Schritte() must report after the click. Every accepted edit in this file expects 1, and
    // every refusal or no-op expects 0.
    int schritte = 0;
    // Passed to Kurve as the right end of the view. Long curves need a larger value. For example,
    // 4095 minutes is 4095 × 60e6 = 2.457e11 µs, so that case sets 3e11.
    double bis = 99999;  // right end of the view
};

class Werkzeuge : public dmv7test::KurvenBearbeitenTest {
  protected:
    // Runs one Fall through the whole dialogue and checks the result.
    void Pruefen(const Fall& f);
};

// The item of the time-base menu: the menu is 2, its items follow in ring order.
int MenueEintrag(const std::string& name) {
    // Maps a time-base text to the item number the menu answer expects. Index i in kZeitbasisCodes
    // gives 3 + i, so the first code is item 3.
    for (std::size_t i = 0; i < kZeitbasisCodes.size(); ++i) {
        if (name == ZeitbasisText(kZeitbasisCodes[i])) {
            return 3 + static_cast<int>(i);
        }
    }
    // Returned for a name that is not any code's text. Every menu name used in this file matches
    // one.
    return -1;
}

// The menu answer, the pop-up actions and the expected error message are all registered before
// GraphKlick, because the click is what raises them. ScriptDone afterwards checks that each
// registered step was used.
void Werkzeuge::Pruefen(const Fall& f) {
    Kurve(f.vorher, f.bis);
    Modus(f.modus);
    Werkzeug(f.werkzeug);
    // The mouse position fixes where pop-ups appear. The line or point pop-up opens at top 170,
    // left 300. The time-base menu opens at 150,260.
    d_->MoveMouse(k_, kMausX, kMausY);
    const std::set<int> vorher = Handles();
    const std::size_t gezeigt = d_->PopupsShown().size();
    if (f.menue != nullptr) {
        // An empty name answers the menu with 0, which is choosing nothing.
        d_->AnswerPopupMenu(*f.menue == '\0' ? 0 : MenueEintrag(f.menue));
    }
    if (f.titel != nullptr) {
        d_->Then([&] {
            const int p = d_->ActivePopup();
            ASSERT_GT(p, 0);
            EXPECT_EQ(d_->Title(p), f.titel);
            // Lage gives (top, left): the pop-up opens 20 pixels below the mouse at the same x.
            EXPECT_EQ(Lage(p), std::make_pair(kMausY + 20, kMausX));  // 20 pixels lower
            // The point pop-up has a fifth field for Y. The line pop-up has only the four time
            // fields.
            const bool punkt = p == sgKPunktpanel;
            // The field ids are taken from the point panel. The static_assert below is what lets
            // the same ids drive the line panel.
            const std::vector<int> felder = {KPUNKTPNL_XSTUNDEN, KPUNKTPNL_XMINUTEN,
                                             KPUNKTPNL_XSEKUNDEN, KPUNKTPNL_XMILISEKUNDEN,
                                             KPUNKTPNL_Y};
            static_assert(KPUNKTPNL_XSTUNDEN == KGERADEPNL_XSTUNDEN &&
                              KPUNKTPNL_XMILISEKUNDEN == KGERADEPNL_XMILISEKUNDEN &&
                              KPUNKTPNL_OK == KGERADEPNL_OK,
                          "both pop-ups number their time fields and OK alike");
            // Checked before indexing so that a badly written case fails here and does not read
            // past `felder`.
            ASSERT_EQ(f.angezeigt.size(), punkt ? 5u : 4u);
            for (std::size_t i = 0; i < f.angezeigt.size(); ++i) {
                // The shown values are doubles such as 0.3 ms, so they are compared with a
                // tolerance.
                EXPECT_NEAR(d_->Number(p, felder[i]), f.angezeigt[i], 1e-9) << "field " << i;
            }
            // The line or point the pop-up is about, marked on the graph meanwhile.
            const auto markiert = NeuePlots(vorher);
            // Exactly one new plot must appear while the pop-up is open: the marked line or point.
            ASSERT_EQ(markiert.size(), 1u);
            EXPECT_EQ(markiert[0].color, punkt ? kRot : kGelb);
            // Only the first eingabe.size() fields are overwritten. An empty eingabe confirms the
            // values as shown.
            for (std::size_t i = 0; i < f.eingabe.size(); ++i) {
                d_->EnterNumber(p, felder[i], f.eingabe[i]);
            }
            // KPUNKTPNL_OK serves for both panels, as the static_assert guarantees.
            d_->Click(p, KPUNKTPNL_OK);
        });
    }
    if (f.ablehnung != nullptr) {
        // The refusal must come as a message titled "Fehler" with exactly this text.
        d_->ExpectMessage("Fehler", f.ablehnung);
    }
    GraphKlick(f.x, f.y);
    EXPECT_TRUE(d_->ScriptDone());
    EXPECT_EQ(d_->ActivePopup(), 0);
    // An empty `nachher` means the curve must be unchanged. This covers both refusals and clicks
    // that open nothing.
    EXPECT_EQ(Punkte(), f.nachher.empty() ? f.vorher : f.nachher);
    EXPECT_EQ(Schritte(), f.schritte);
    // The yellow line marking must be gone in every case, including when the pop-up was refused.
    EXPECT_TRUE(PlotsIn(kGelb, ui::PlotKind::Line).empty());
    if (f.menue != nullptr) {
        // Its top at the mouse, its left edge 40 pixels left of it.
        ASSERT_GT(d_->PopupsShown().size(), gezeigt);
        // With the mouse at 300,150 this is "2 at 150,260": menu 2 with its top at the mouse and
        // its left edge 40 pixels further left.
        EXPECT_EQ(d_->PopupsShown()[gezeigt].text,
                  "2 at " + std::to_string(kMausY) + "," + std::to_string(kMausX - 40));
    }
    // Only for a point pop-up that ended with no change and no refusal. Here the red marking must
    // be removed without redrawing anything else, so the handle set is identical.
    if (f.titel != nullptr && f.werkzeug == KURVEN_BEARBEITEN_PUNKTKOORDINAT && f.schritte == 0 &&
        f.ablehnung == nullptr) {
        EXPECT_EQ(Handles(), vorher);  // the red point went, and nothing was redrawn
    }
}

// ---- Line length ---------------------------------------------------------------------------

// 10 ms x 5 from 0, 100 us x 3 from 50000, the closing line from 50300.
const std::vector<KurvenPunkt> kL = {P(1000, 5, k10ms), P(2000, 3, k100us), P(3000, 1, k10ms)};

// kL's first line runs from 0 to 50000 µs, so x = 10000 opens "Gerade 1" with 5 × 10 ms = 50 ms
// shown. 41 s would be 4100 ticks of 10 ms, which exceeds 4095. A 32.3 ms length on the 100 µs
// line is 323 ticks. 4095 minutes show as 68 h 15 min. Clicks on the closing line (from 50300) or
// past the end open nothing.
TEST_F(Werkzeuge, Geradenlaenge) {
    const int w = KURVEN_BEARBEITEN_LAENGEAENDERN;
    const char* teilbar = "Die Länge der Geraden muß durch ihre Zeitbasis teilbar sein.";
    // Each case resets the curve through Kurve, so the cases do not depend on one another.
    const Fall faelle[] = {
        {.was = "50 ms shown, OK as it is",
         .vorher = kL,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .titel = "Gerade 1",
         .angezeigt = {0, 0, 0, 50}},
        {.was = "55 ms is no multiple of 10 ms",
         .vorher = kL,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .titel = "Gerade 1",
         .angezeigt = {0, 0, 0, 50},
         .eingabe = {0, 0, 0, 55},
         .ablehnung = teilbar},
        {.was = "60 ms: 6 ticks",
         .vorher = kL,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .titel = "Gerade 1",
         .angezeigt = {0, 0, 0, 50},
         .eingabe = {0, 0, 0, 60},
         .nachher = {P(1000, 6, k10ms), P(2000, 3, k100us), P(3000, 1, k10ms)},
         .schritte = 1},
        {.was = "0 is too small",
         .vorher = kL,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .titel = "Gerade 1",
         .angezeigt = {0, 0, 0, 50},
         .eingabe = {0, 0, 0, 0},
         .ablehnung = "Die neue Länge der Geraden ist zu klein."},
        {.was = "41 s are 4100 ticks",
         .vorher = kL,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .titel = "Gerade 1",
         .angezeigt = {0, 0, 0, 50},
         .eingabe = {0, 0, 41, 0},
         .ablehnung = "Die neue Länge der Geraden ist zu groß. \nWählen Sie eine größere "
                      "Zeitbasis."},
        {.was = "32.3 ms on a 100 us line: 323 ticks",
         .vorher = kL,
         .werkzeug = w,
         .x = 50100,
         .y = 0,
         .titel = "Gerade 2",
         .angezeigt = {0, 0, 0, 0.3},
         .eingabe = {0, 0, 0, 32.3},
         .nachher = {P(1000, 5, k10ms), P(2000, 323, k100us), P(3000, 1, k10ms)},
         .schritte = 1},
        {.was = "hours: 4095 minutes",
         .vorher = {P(0, 4095, k1min), P(100, 1, k1min)},
         .werkzeug = w,
         .x = 1e9,
         .y = 0,
         .titel = "Gerade 1",
         .angezeigt = {68, 15, 0, 0},
         .eingabe = {1, 0, 0, 0},
         .nachher = {P(0, 60, k1min), P(100, 1, k1min)},
         .schritte = 1,
         .bis = 3e11},
        {.was = "the closing line opens nothing", .vorher = kL, .werkzeug = w, .x = 55000, .y = 0},
        {.was = "past the end opens nothing", .vorher = kL, .werkzeug = w, .x = 70000, .y = 0},
    };
    // SCOPED_TRACE tags any failure with the case's `was` text.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Pruefen(f);
    }
}

// ---- Time base -------------------------------------------------------------------------------

// 10 ms x 3, 10 ms x 2, the closing line from 50000.
const std::vector<KurvenPunkt> kT = {P(1000, 3, k10ms), P(2000, 2, k10ms), P(3000, 1, k10ms)};

// kT's first line is 3 × 10 ms = 30 ms. As 1 ms that is 30 ticks, as 100 µs it is 300 ticks, and
// as 100 ms it is no whole number, so it is refused. 4095 × 10 ms would be 40950 ticks of 1 ms,
// which is over 4095. A click on the closing line gives only the closing line the new tick, so it
// grows from 1 ms to 1 s. A click on the last real line converts the closing line too. Modes 4 and
// 2 each refuse two time bases. Choosing nothing, or the time base the line already has, changes
// nothing.
TEST_F(Werkzeuge, Zeitbasis) {
    const int w = KURVEN_BEARBEITEN_ZEITBASIS;
    const Fall faelle[] = {
        {.was = "3 x 10ms become 30 x 1ms",
         .vorher = kT,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .menue = "1ms",
         .nachher = {P(1000, 30, k1ms), P(2000, 2, k10ms), P(3000, 1, k10ms)},
         .schritte = 1},
        {.was = "30 ms are no multiple of 100ms",
         .vorher = kT,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .menue = "100ms",
         .ablehnung = "Die Länge der Gerade läßt sich nicht durch die \nneue Zeitbasis teilen."},
        {.was = "3600 x 1sek become 60 x 1min, the closing line with them",
         .vorher = {P(0, 3600, k1sek), P(100, 1, k1sek)},
         .werkzeug = w,
         .x = 1e9,
         .y = 0,
         .menue = "1min",
         .nachher = {P(0, 60, k1min), P(100, 1, k1min)},
         .schritte = 1,
         .bis = 4e9},
        {.was = "4095 x 10ms would be 40950 x 1ms",
         .vorher = {P(1000, 4095, k10ms), P(2000, 2, k10ms), P(3000, 1, k10ms)},
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .menue = "1ms",
         .ablehnung = "Zeitbasis kann nicht umgewandelt werden. \nDie entstehende Gerade wäre zu "
                      "lang."},
        {.was = "the closing line keeps its tick: 1ms to 1sek lengthens the curve",
         .vorher = {P(1000, 2, k1ms), P(2000, 1, k1ms)},
         .werkzeug = w,
         .x = 2500,
         .y = 0,
         .menue = "1sek",
         .nachher = {P(1000, 2, k1ms), P(2000, 1, k1sek)},
         .schritte = 1,
         .bis = 9999},
        {.was = "beyond the end nothing changes",
         .vorher = {P(1000, 2, k1ms), P(2000, 1, k1ms)},
         .werkzeug = w,
         .x = 5000,
         .y = 0,
         .menue = "1sek",
         .bis = 9999},
        {.was = "the line before the closing line takes the closing line along",
         .vorher = kT,
         .werkzeug = w,
         .x = 40000,
         .y = 0,
         .menue = "1ms",
         .nachher = {P(1000, 3, k10ms), P(2000, 20, k1ms), P(3000, 1, k1ms)},
         .schritte = 1},
        {.was = "200us in the 4-curve mode",
         .vorher = kT,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .modus = 4,
         .menue = "200us",
         .ablehnung = "Zeitbasis von 200us ist im\n4-Kurven-Modus nicht erlaubt."},
        {.was = "100us in the 4-curve mode",
         .vorher = kT,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .modus = 4,
         .menue = "100us",
         .ablehnung = "Zeitbasis von 100us ist im\n4-Kurven-Modus nicht erlaubt."},
        {.was = "100us in the 2-curve mode",
         .vorher = kT,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .modus = 2,
         .menue = "100us",
         .ablehnung = "Zeitbasis von 100us ist im\n2-Kurven-Modus nicht erlaubt."},
        {.was = "500us in the 2-curve mode",
         .vorher = kT,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .modus = 2,
         .menue = "500us",
         .ablehnung = "Zeitbasis von 500us ist im\n2-Kurven-Modus nicht erlaubt."},
        {.was = "100us in the 1-curve mode",
         .vorher = kT,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .menue = "100us",
         .nachher = {P(1000, 300, k100us), P(2000, 2, k10ms), P(3000, 1, k10ms)},
         .schritte = 1},
        {.was = "no choice", .vorher = kT, .werkzeug = w, .x = 10000, .y = 0, .menue = ""},
        {.was = "the time base it has",
         .vorher = kT,
         .werkzeug = w,
         .x = 10000,
         .y = 0,
         .menue = "10ms"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Pruefen(f);
    }
}

// A drag through three positions must raise the menu only once, on the press. The answer "1ms"
// turns the first line into 30 × 1 ms. The next press raises the menu again, and it is answered
// with nothing.
TEST_F(Werkzeuge, ZeitbasismenueEinmalJeDruck) {
    Kurve(kT);
    Werkzeug(KURVEN_BEARBEITEN_ZEITBASIS);
    d_->AnswerPopupMenu(MenueEintrag("1ms"));
    const std::size_t vorher = d_->PopupsShown().size();
    Ziehen({{10000, 0}, {10500, 0}, {11000, 0}});
    EXPECT_EQ(d_->PopupsShown().size(), vorher + 1);
    EXPECT_EQ(Punkte()[0], P(1000, 30, k1ms));
    // The next press opens it again.
    d_->AnswerPopupMenu(0);
    Ziehen({{40000, 0}, {41000, 0}});
    EXPECT_EQ(d_->PopupsShown().size(), vorher + 2);
}

// ---- Split and dissolve ----------------------------------------------------------------------

// 0 -> 1000 over 10 ticks of 1 ms, 1000 -> 0 over 10 more, the closing line from 20000.
const std::vector<KurvenPunkt> kS = {P(0, 10, k1ms), P(1000, 10, k1ms), P(0, 1, k1ms)};

// Splitting takes the tick under the cursor and the truncated interpolated value. For example, x =
// 13000 is tick 3 of the line from 1000 to 0, and 1000 − 3 × 100 = 700. At 2000 on a 3-tick line
// from 0 to 1000, 2000/3 = 666.67 truncates to 666. A cursor at tick 0 moves to tick 1, and 9999
// falls into tick 9. Dissolving adds the two lengths: 3 + 2 = 5 is allowed, 3000 + 2000 = 5000
// exceeds 4095. Lines with different time bases are refused.
TEST_F(Werkzeuge, TeilenUndAufloesen) {
    const int teilen = KURVEN_BEARBEITEN_GERADETEILEN;
    const int aufloesen = KURVEN_BEARBEITEN_PUNKTLOESCHEN;
    const Fall faelle[] = {
        {.was = "split 0 -> 1000 at tick 7: 700",
         .vorher = kS,
         .werkzeug = teilen,
         .x = 7000,
         .y = 3000,  // the cursor's Y plays no part
         .nachher = {P(0, 7, k1ms), P(700, 3, k1ms), P(1000, 10, k1ms), P(0, 1, k1ms)},
         .schritte = 1},
        {.was = "split 1000 -> 0 at tick 3: 700",
         .vorher = kS,
         .werkzeug = teilen,
         .x = 13000,
         .y = 0,
         .nachher = {P(0, 10, k1ms), P(1000, 3, k1ms), P(700, 7, k1ms), P(0, 1, k1ms)},
         .schritte = 1},
        {.was = "a cursor at the line's start splits at tick 1",
         .vorher = kS,
         .werkzeug = teilen,
         .x = 10000,
         .y = 0,
         .nachher = {P(0, 10, k1ms), P(1000, 1, k1ms), P(900, 9, k1ms), P(0, 1, k1ms)},
         .schritte = 1},
        {.was = "one at its end at tick L - 1",
         .vorher = kS,
         .werkzeug = teilen,
         .x = 9999,
         .y = 0,
         .nachher = {P(0, 9, k1ms), P(900, 1, k1ms), P(1000, 10, k1ms), P(0, 1, k1ms)},
         .schritte = 1},
        {.was = "the value's whole part: 666, not 667",
         .vorher = {P(0, 3, k1ms), P(1000, 1, k1ms)},
         .werkzeug = teilen,
         .x = 2000,
         .y = 0,
         .nachher = {P(0, 2, k1ms), P(666, 1, k1ms), P(1000, 1, k1ms)},
         .schritte = 1},
        {.was = "a line of one tick",
         .vorher = {P(0, 1, k1ms), P(1000, 1, k1ms)},
         .werkzeug = teilen,
         .x = 500,
         .y = 0,
         .ablehnung = "Gerade kann nicht geteilt werden, da sie eine Länge \n von nur einer "
                      "Zeiteinheit hat."},
        {.was = "the closing line is never split",
         .vorher = kS,
         .werkzeug = teilen,
         .x = 20500,
         .y = 0},
        {.was = "dissolve the only point",
         .vorher = {P(0, 1, k10ms)},
         .werkzeug = aufloesen,
         .x = 0,
         .y = 0,
         .ablehnung = "Letzter Punkt kann nicht gelöscht werden"},
        {.was = "dissolve between 1ms and 10ms",
         .vorher = {P(0, 5, k1ms), P(1000, 3, k10ms), P(0, 1, k10ms)},
         .werkzeug = aufloesen,
         .x = 5000,
         .y = 1000,
         .ablehnung = "Punkt kann nicht gelöscht werden, da die beiden angrenzenden \nGeraden "
                      "unterschiedliche Zeitbasen haben. \nWandeln Sie die Zeitbasis von einer "
                      "der Geraden in die der anderen um."},
        {.was = "dissolve 3000 + 2000 ticks",
         .vorher = {P(0, 3000, k1ms), P(1000, 2000, k1ms), P(0, 1, k1ms)},
         .werkzeug = aufloesen,
         .x = 3e6,
         .y = 1000,
         .ablehnung = "Punkt kann nicht gelöscht werden, da die resultierende \nGerade zu lang "
                      "währe. \nWandeln Sie die Geraden in eine größere Zeitbasis um.",
         .bis = 6e6},
        {.was = "dissolve an inner point: the merged line keeps the joint duration",
         .vorher = {P(0, 3, k1ms), P(1000, 2, k1ms), P(0, 1, k1ms)},
         .werkzeug = aufloesen,
         .x = 3000,
         .y = 1000,
         .nachher = {P(0, 5, k1ms), P(0, 1, k1ms)},
         .schritte = 1},
        {.was = "dissolve the last point: a closing line of one tick",
         .vorher = {P(0, 3, k1ms), P(1000, 2, k1ms), P(500, 1, k1ms)},
         .werkzeug = aufloesen,
         .x = 5000,
         .y = 500,
         .nachher = {P(0, 3, k1ms), P(1000, 1, k1ms)},
         .schritte = 1},
        {.was = "dissolve the first point",
         .vorher = {P(0, 3, k1ms), P(1000, 2, k1ms), P(500, 1, k1ms)},
         .werkzeug = aufloesen,
         .x = 0,
         .y = 0,
         .nachher = {P(1000, 2, k1ms), P(500, 1, k1ms)},
         .schritte = 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Pruefen(f);
    }
}

// ---- Point coordinates -----------------------------------------------------------------------

// 1 ms x 5, 10 ms x 3 from 5000, the closing line from 35000.
const std::vector<KurvenPunkt> kK = {P(1000, 5, k1ms), P(2000, 3, k10ms), P(3000, 1, k10ms)};
// Output 1 in bar: D / 409.5 volts, 50 bar a volt from -50 bar at 0 V.
constexpr double Bar(double digital) {
    // Inverts the scaling for test inputs. Bar(409.5) is 0 bar and Bar(2047.5) is 200 bar.
    // Bar(2000) = 2000/409.5 × 50 − 50 ≈ 194.2 bar, the Y the point pop-up shows for point 2.
    return digital / 409.5 * 50 - 50;
}

TEST_F(Werkzeuge, Punktkoordinaten) {
    const int w = KURVEN_BEARBEITEN_PUNKTKOORDINAT;
    const double y2 = Bar(2000);
    // Builds cases that all open "Punkt 2" of kK. That point is at 5 ms and digital value 2000,
    // and it is found from a click near it at (5200, 2100).
    auto B = [&](std::vector<double> eingabe, const char* ablehnung,
                 std::vector<KurvenPunkt> nachher, int schritte, const char* was) {
        return Fall{.was = was,
                    .vorher = kK,
                    .werkzeug = w,
                    .x = 5200,
                    .y = 2100,
                    .titel = "Punkt 2",
                    .angezeigt = {0, 0, 0, 5, y2},
                    .eingabe = std::move(eingabe),
                    .ablehnung = ablehnung,
                    .nachher = std::move(nachher),
                    .schritte = schritte};
    };
    // The result of "Y below 0": the Y is refused but the time of 15 ms is still applied. The
    // first line becomes 15 ticks of 1 ms, and the second line becomes (35 − 15) ms / 10 ms = 2
    // ticks, recorded as one step.
    const std::vector<KurvenPunkt> kAB = {P(1000, 15, k1ms), P(2000, 2, k10ms), P(3000, 1, k10ms)};
    // The rounding cases show that typed values are rounded before the 0..4095 range check.
    // Digital −1.4 gives 0 while −1.6 is refused, and 4095.4 gives 4095 while 4095.6 is refused.
    // 2047.5 gives 2048 and 409.5 gives 410. Moving to 10 ms leaves 25 ms for the 10 ms line,
    // which is off its grid. 4 s 105 ms would make 4105 ticks of 1 ms. 2.5 ms is 12.5 ticks of 200
    // µs. 3 ms gives 15 ticks of 200 µs and 2 ticks of 500 µs.
    const std::vector<Fall> faelle = {
        B({}, nullptr, {}, 0, "OK as it opened"),
        // 200 bar is 5 V, 2047.5 digits; 0 bar is 1 V, 409.5 digits.
        B({0, 0, 0, 5, 200.0}, nullptr, {P(1000, 5, k1ms), P(2048, 3, k10ms), P(3000, 1, k10ms)}, 1,
          "Y alone"),
        B({0, 0, 0, 15, 0.0}, nullptr, {P(1000, 15, k1ms), P(410, 2, k10ms), P(3000, 1, k10ms)}, 1,
          "time and Y in one snapshot"),
        B({0, 0, 0, 10, y2},
          "Die angegebene Zeitkoordinate paßt nicht ins Zeitraster \n(Der Punkt muß ins "
          "Zeitraster der vorherigen und der folgenden Gerade passen).",
          {}, 0, "5 ms off the 10-ms grid"),
        B({0, 0, 0, 35, y2},
          "Die angegebene Zeitkoordinate ist zu groß \n(Der Punkt kann nicht auf eine Zeit "
          "größer oder gleich der \ndes nächsten Punktes verschoben werden).",
          {}, 0, "onto the next point"),
        B({0, 0, 0, 15, -60.0}, "Y-Wert zu klein.", kAB, 1, "the time kept with a Y below 0"),
        B({0, 0, 0, 5, 1e9}, "Y-Wert zu groß.", {}, 0, "a huge Y"),
        B({0, 0, 0, 5, Bar(-1.4)}, nullptr, {P(1000, 5, k1ms), P(0, 3, k10ms), P(3000, 1, k10ms)},
          1, "digital -1.4 gives 0"),
        B({0, 0, 0, 5, Bar(-1.6)}, "Y-Wert zu klein.", {}, 0, "digital -1.6 is too small"),
        B({0, 0, 0, 5, Bar(4095.4)}, nullptr,
          {P(1000, 5, k1ms), P(4095, 3, k10ms), P(3000, 1, k10ms)}, 1, "digital 4095.4 gives 4095"),
        B({0, 0, 0, 5, Bar(4095.6)}, "Y-Wert zu groß.", {}, 0, "digital 4095.6 is too large"),
        {.was = "onto the previous point",
         .vorher = {P(1000, 10, k1ms), P(2000, 3, k10ms), P(3000, 1, k10ms)},
         .werkzeug = w,
         .x = 10000,
         .y = 2000,
         .titel = "Punkt 2",
         .angezeigt = {0, 0, 0, 10, y2},
         .eingabe = {0, 0, 0, 0, y2},
         .ablehnung = "Die angegebene Zeitkoordinate ist zu klein \n(Der Punkt kann nicht auf "
                      "eine Zeit kleiner oder gleich der \ndes vorherigen Punktes verschoben "
                      "werden)."},
        {.was = "the first point's time",
         .vorher = kK,
         .werkzeug = w,
         .x = 0,
         .y = 1000,
         .titel = "Punkt 1",
         .angezeigt = {0, 0, 0, 0, Bar(1000)},
         .eingabe = {0, 0, 0, 1, Bar(1000)},
         .ablehnung = "Der erste Punkt kann nicht auf der Zeitachse verschoben werden."},
        {.was = "a line too long",
         .vorher = {P(1000, 5, k1ms), P(2000, 1000, k10ms), P(3000, 1, k10ms)},
         .werkzeug = w,
         .x = 5000,
         .y = 2000,
         .titel = "Punkt 2",
         .angezeigt = {0, 0, 0, 5, y2},
         .eingabe = {0, 0, 4, 105, y2},
         .ablehnung = "Das verschieben des Punktes hätte eine zu lange Gerade zur Folge. "
                      "\nWählen Sie für die angrenzenden Geraden eine größere Zeitbasis."},
        {.was = "200us beside 500us: 500 us off the grid",
         .vorher = {P(1000, 10, k200us), P(2000, 4, k500us), P(3000, 1, k500us)},
         .werkzeug = w,
         .x = 2000,
         .y = 2000,
         .titel = "Punkt 2",
         .angezeigt = {0, 0, 0, 2, y2},
         .eingabe = {0, 0, 0, 2.5, y2},
         .ablehnung = "Die angegebene Zeitkoordinate paßt nicht ins Zeitraster \n(Der Punkt muß "
                      "ins Zeitraster der vorherigen und der folgenden Gerade passen).",
         .bis = 9999},
        {.was = "200us beside 500us: 1000 us fit",
         .vorher = {P(1000, 10, k200us), P(2000, 4, k500us), P(3000, 1, k500us)},
         .werkzeug = w,
         .x = 2000,
         .y = 2000,
         .titel = "Punkt 2",
         .angezeigt = {0, 0, 0, 2, y2},
         .eingabe = {0, 0, 0, 3, y2},
         .nachher = {P(1000, 15, k200us), P(2000, 2, k500us), P(3000, 1, k500us)},
         .schritte = 1,
         .bis = 9999},
        {.was = "the last point earlier than its closing line is long",
         .vorher = kK,
         .werkzeug = w,
         .x = 35000,
         .y = 3000,
         .titel = "Punkt 3",
         .angezeigt = {0, 0, 0, 35, Bar(3000)},
         .eingabe = {0, 0, 0, 25, Bar(3000)},
         .nachher = {P(1000, 5, k1ms), P(2000, 2, k10ms), P(3000, 1, k10ms)},
         .schritte = 1},
    };
    // Each case gets its own trace label before it runs.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Pruefen(f);
    }
}

// Setting the physical min and max to the same value makes every digital value show as 3.
// Confirming the pop-up unchanged must still leave the curve as it was, with no step recorded.
TEST_F(Werkzeuge, PunktkoordinatenBeiEntarteterSkalierungUnveraendert) {
    // Equal physical points: every value shows as 3 and 3 means one digital value. A
    // field left alone still changes nothing.
    gKonfig.outskalamin[0] = 3;
    gKonfig.outskalamax[0] = 3;
    Pruefen({.was = "OK as it opened",
             .vorher = kK,
             .werkzeug = KURVEN_BEARBEITEN_PUNKTKOORDINAT,
             .x = 5000,
             .y = 2000,
             .titel = "Punkt 2",
             .angezeigt = {0, 0, 0, 5, 3}});
}

}  // namespace
