// Direct-help mode in the curve, characteristic and direct windows, over every control
// that acts on a commit: whatever the user changes in such a control while the mode is
// on (a ring turned, a number typed, a box or toggle switched from the keyboard, a knob
// or slide turned, a scroll bar dragged) reaches nothing, and once the mode is off the
// control shows what the program uses, down to what the box then gets. The program is
// started with the three window modules, COM1 open to the stand-in box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "characteristic/KennlinienModell.h"
#include "characteristic/Kennlinienmodul.h"
#include "curves/KurvenAnsicht.h"
#include "curves/KurvenModell.h"
#include "curves/Kurvenmodul.h"
#include "curves/ScrollBar.h"
#include "curves/tests/Kurvenpunkte.h"
#include "direct/Direktmodul.h"
#include "dmv7rsteuerung_direkt.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Direkthilfe.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "tests/support/Programmtest.h"

namespace {

using dmv7test::Kurve;
using dmv7test::P;
using ::testing::ElementsAre;

// Output 1 has a full scale of 5 V, and 0 .. 5 V stand for 20 .. 70 mA: digit d shows
// as 20 + 50 d / 4095 mA in every window that converts it.
constexpr const char* kEinstellungen =
    "[com]\nport = 1\nlport = 1\n"
    "[konfig]\nvoutmax = 5\noutmin0 = 0\noutmax0 = 5\noutskalamin0 = 20\noutskalamax0 = 70\n"
    "outeinheit0 = mA\n";

enum class Fenster { Kurven, Kennlinie, Direkt };

class Direkthilfe;

struct Fall {
    const char* name;
    Fenster fenster;
    // Set up outside the mode, the change in the mode, the check once it is off.
    std::function<void(Direkthilfe&)> vorher, aendern, pruefen;
    // The text the click that starts the change shows; nullptr: not checked here.
    const char* hilfetext = nullptr;
};

void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

class Direkthilfe : public dmv7test::Programmtest, public ::testing::WithParamInterface<Fall> {
  public:
    Direkthilfe()
        : Programmtest({{KurvenmodulAnmelden, KurvenmodulZuruecksetzen},
                        {KennlinienmodulAnmelden, KennlinienmodulZuruecksetzen},
                        {DirektmodulAnmelden, DirektmodulZuruecksetzen}}) {}

    void TearDown() override {
        EXPECT_TRUE(d_->ScriptDone());
        Programmtest::TearDown();
    }

    void Oeffnen() {
        Box().WithBox('1', [](sim::BoxState& b) { b.computeTime = std::chrono::milliseconds(0); });
        SchreibeIni(kEinstellungen);
        ASSERT_EQ(Starten(), 0);
        ASSERT_EQ(OffenerComPort(), 1);
        ui::DisplayPanel(gMainpanel);
    }

    static int Panel(Fenster f) {
        switch (f) {
            case Fenster::Kurven:
                return gKurvenpanel;
            case Fenster::Kennlinie:
                return gKennlinienpanel;
            case Fenster::Direkt:
                break;
        }
        return gDirektpanel;
    }

    // The window's own switch of the mode: the help menu of the editors, the '?' of
    // the direct window.
    void HilfeUmschalten(Fenster f) {
        switch (f) {
            case Fenster::Kurven:
                Menue(gKurvenpanel, KURVEN_HILFE_WASISTDAS);
                break;
            case Fenster::Kennlinie:
                Menue(gKennlinienpanel, KENNLI_HILFE_DIREKTHILFE);
                break;
            case Fenster::Direkt:
                Klick(gDirektpanel, DIREKTPNL_DIREKTHILFE);
                break;
        }
    }

    // A toggle or check box switched as from the keyboard: the focus on it, Space.
    void Leertaste(int panel, int control) {
        d_->Focus(panel, control);
        d_->PressKey(panel, ' ');
    }

    // A scroll bar's thumb dragged to the right end of its track.
    void ScrollbarZiehen(int panel, int control) {
        const scrollbar::ScrollBarRef bar = scrollbar::GetScrollBarPtr(panel, control);
        ASSERT_TRUE(bar);
        const double mitte = (bar->thumbLowerEdge + bar->thumbUpperEdge) / 2.0;
        d_->DragGraphCursor(panel, control, {{mitte, 8}, {bar->width - 3.0, 8}});
    }
    static int Scrollattribut(int panel, int control, int attribut) {
        int wert = -1;
        EXPECT_EQ(ScrollBar_GetAttribute(panel, control, attribut, &wert), 0);
        return wert;
    }

    double Zahl(int panel, int control) const { return d_->Number(panel, control); }
    static std::vector<int> Speicher(const sim::BoxState& b, std::size_t von, std::size_t bis) {
        return {b.memory.begin() + static_cast<std::ptrdiff_t>(von),
                b.memory.begin() + static_cast<std::ptrdiff_t>(bis)};
    }
    std::vector<int> Boxspeicher(std::size_t von, std::size_t bis) {
        return Speicher(Box().Box('1'), von, bis);
    }

    using Programmtest::Attribut;
    using Programmtest::Box;
    using Programmtest::d_;
    using Programmtest::IntWert;
    using Programmtest::Klick;
    using Programmtest::Menue;
    using Programmtest::Ticken;
    template <class T>
    void Waehle(int panel, int control, T wert) {
        Programmtest::Waehle(panel, control, wert);
    }
};

// The output-1 value of digit d, in mA.
double MilliAmpere(int d) {
    return 20.0 + 50.0 * d / 4095.0;
}

// The curves sent with "zur DMV-7 schreiben" (no warning: only curve 1 has more than
// one point), and the box's pre-computation.
void Senden(Direkthilfe& t) {
    t.Klick(gKurvenpanel, KURVENPNL_SCHREIBEN);
}

constexpr const char* kHilfeYZoom = "Skaliert die Y-Achse des Graphen.";

const Fall kFaelle[] = {
    // ---- the curve window ----
    {"KurvenModus", Fenster::Kurven,
     [](Direkthilfe& t) {
         t.Waehle(gKurvenpanel, KURVENPNL_MODUS, 1);
         // Curve 1 holds a 100us line, which only mode 1 plays; the dither is on.
         Kurve(0, {P(0, 3, 2), P(4095, 1, 5)});
         ui::SetCtrlVal(gKurvenpanel, KURVENPNL_DITHERAKTIV, 1);
     },
     [](Direkthilfe& t) {
         t.Klick(gKurvenpanel, KURVENPNL_MODUS);
         t.Waehle(gKurvenpanel, KURVENPNL_MODUS, 4);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(t.IntWert(gKurvenpanel, KURVENPNL_MODUS), 1);
         EXPECT_EQ(sgKurvenanzahl, 1);
         EXPECT_TRUE(t.d_->MenuDimmed(gKurvenpanel, KURVEN_ANSICHT_KURVE_K2));
         // The next redraw counts the one curve in use: 96 + 2 x 9 bytes.
         t.Menue(gKurvenpanel, KURVEN_ANSICHT_ZOOMVOLL);
         EXPECT_DOUBLE_EQ(t.Zahl(gKurvenpanel, KURVENPNL_SPEICHERBEDARF),
                          100.0 * 114 / 32768 + 0.05);
         Senden(t);
         const sim::BoxState b = t.Box().Box('1');
         // Area 1 ends at byte 113, the count is 1, the dither has mode 1's divider 100.
         EXPECT_THAT(Direkthilfe::Speicher(b, 2, 10), ElementsAre(0, 113, 0, 0, 0, 0, 0, 0));
         EXPECT_EQ(b.memory[26], 1);
         EXPECT_THAT(Direkthilfe::Speicher(b, 32, 40),
                     ElementsAre(0x00, 0x02, 0x00, 0x64, 0x00, 0x64, 0xFF, 0x9C));
     },
     "Gibt an, wieviel Kurven\nausgegeben werden sollen."},
    {"KurvenYZoomMax", Fenster::Kurven, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gKurvenpanel, KURVENPNL_YZOOMMAX);
         t.d_->EnterNumber(gKurvenpanel, KURVENPNL_YZOOMMAX, 45.0);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(sgYZoomMax[0], 4095);
         EXPECT_NEAR(t.Zahl(gKurvenpanel, KURVENPNL_YZOOMMAX), 70.0, 1e-9);
         EXPECT_EQ(t.d_->Graph(gKurvenpanel, KURVENPNL_GRAPH)->axis(ui::Axis::Y).max, 4095);
     },
     kHilfeYZoom},
    {"KurvenYZoomMin", Fenster::Kurven, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gKurvenpanel, KURVENPNL_YZOOMMIN);
         t.d_->EnterNumber(gKurvenpanel, KURVENPNL_YZOOMMIN, 30.0);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(sgYZoomMin[0], 0);
         EXPECT_NEAR(t.Zahl(gKurvenpanel, KURVENPNL_YZOOMMIN), 20.0, 1e-9);
         EXPECT_EQ(t.d_->Graph(gKurvenpanel, KURVENPNL_GRAPH)->axis(ui::Axis::Y).min, 0);
     },
     kHilfeYZoom},
    {"KurvenScrollbar", Fenster::Kurven,
     [](Direkthilfe&) {
         Kurve(0, {P(0, 2, 5)});  // 20 ms, the first half in view
         SichtbereichSetzen({0, 9999});
         ScrollbarAktualisieren();
         KurvenNeuZeichnen();
     },
     [](Direkthilfe& t) { t.ScrollbarZiehen(gKurvenpanel, KURVENPNL_SCROLLBAR); },
     [](Direkthilfe& t) {
         EXPECT_EQ(sgXAnsichtMin, 0);
         EXPECT_EQ(sgXAnsichtMax, 9999);
         EXPECT_EQ(t.Scrollattribut(gKurvenpanel, KURVENPNL_SCROLLBAR, scrollbar::kAttrPosition),
                   0);
         EXPECT_EQ(t.Scrollattribut(gKurvenpanel, KURVENPNL_SCROLLBAR, scrollbar::kAttrPage), 50);
     }},
    // The switch is the dither's state itself: what it shows goes to the box.
    {"KurvenDitherSchalter", Fenster::Kurven, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gKurvenpanel, KURVENPNL_DITHERAKTIV);
         t.Leertaste(gKurvenpanel, KURVENPNL_DITHERAKTIV);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(t.IntWert(gKurvenpanel, KURVENPNL_DITHERAKTIV), 1);
         Senden(t);
         EXPECT_THAT(t.Boxspeicher(32, 40),
                     ElementsAre(0x00, 0x02, 0x00, 0x14, 0x00, 0x64, 0xFF, 0x9C));
     },
     "Aktiviert/deaktiviert den Dither auf allen vier Kurven."},
    // Cycles and rest value take their values in the mode too.
    {"KurvenZyklen", Fenster::Kurven, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gKurvenpanel, KURVENPNL_ZYKLEN);
         t.d_->EnterNumber(gKurvenpanel, KURVENPNL_ZYKLEN, 12);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(sgZyklen[0], 12);
         EXPECT_EQ(t.IntWert(gKurvenpanel, KURVENPNL_ZYKLEN), 12);
         Senden(t);
         EXPECT_THAT(t.Boxspeicher(10, 12), ElementsAre(0x00, 0x0C));
     },
     "Gibt an, wie oft die DMV-7 die Kurve hintereinander ausgeben soll.\nWird hier Null "
     "eingegeben, wird die Kurve endlos wiederholt (bis\ndie Stopp-Taste gedrückt "
     "wird).\nDie Zyklenzahl kann für jede Kurve unabhängig eingestellt werden."},
    {"KurvenRuhezustand", Fenster::Kurven, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gKurvenpanel, KURVENPNL_RUHEZUSTAND);
         t.d_->EnterNumber(gKurvenpanel, KURVENPNL_RUHEZUSTAND, 45.0);  // 2047.5 digits
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(sgRuhezustand[0], 2048);
         EXPECT_NEAR(t.Zahl(gKurvenpanel, KURVENPNL_RUHEZUSTAND), MilliAmpere(2048), 1e-9);
         Senden(t);
         EXPECT_THAT(t.Boxspeicher(18, 20), ElementsAre(0x08, 0x00));
     },
     "Der Wert, auf dem der Ausgang der DMV-7\nstehenbleibt, wenn die Kurve beendet "
     "ist,\nin der Einheit, die im Fenster 'Konfiguration'\neingestellt wurde."},

    // ---- the characteristic window ----
    {"KennlinieYZoomMax", Fenster::Kennlinie, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gKennlinienpanel, KENNLPNL_YZOOMMAX);
         t.d_->EnterNumber(gKennlinienpanel, KENNLPNL_YZOOMMAX, 45.0);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(sgKennlYZoomMax, 4095);
         EXPECT_NEAR(t.Zahl(gKennlinienpanel, KENNLPNL_YZOOMMAX), 70.0, 1e-9);
         EXPECT_EQ(t.d_->Graph(gKennlinienpanel, KENNLPNL_GRAPH)->axis(ui::Axis::Y).max, 4095);
     },
     kHilfeYZoom},
    {"KennlinieYZoomMin", Fenster::Kennlinie, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gKennlinienpanel, KENNLPNL_YZOOMMIN);
         t.d_->EnterNumber(gKennlinienpanel, KENNLPNL_YZOOMMIN, 30.0);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(sgKennlYZoomMin, 0);
         EXPECT_NEAR(t.Zahl(gKennlinienpanel, KENNLPNL_YZOOMMIN), 20.0, 1e-9);
     },
     kHilfeYZoom},
    // The slide is the rise time itself; the box gets the code of what it shows:
    // 1 ms is code 409 x 256 and shows 0.1 x 4095 / 409 ms.
    {"KennlinieAnstiegszeit", Fenster::Kennlinie, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT);
         t.d_->Turn(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT, {5.0, 1.0});
     },
     [](Direkthilfe& t) {
         EXPECT_DOUBLE_EQ(t.Zahl(gKennlinienpanel, KENNLPNL_ANSTIEGSZEIT), 0.1 * 4095 / 409);
         t.Klick(gKennlinienpanel, KENNLPNL_SCHREIBEN);
         EXPECT_THAT(t.Boxspeicher(6, 10), ElementsAre(0x01, 0x99, 0x00, 0x00));
     },
     "Der Kennlinienausgang wird so verzögert, daß er\ndie hier eingestellte Zeit benötigt, "
     "um von 0 auf\n100% anzusteigen (oder abzufallen).\nDiese Einstellung dient zur "
     "Unterdrückung von\nSchwingungen."},
    {"KennlinieScrollbar", Fenster::Kennlinie,
     // "Zoom +" on the whole range: 682 .. 3411, page 67, position 100 x 682 / 1365.
     [](Direkthilfe& t) { t.Menue(gKennlinienpanel, KENNLI_ANSICHT_ZOOMPLUS); },
     [](Direkthilfe& t) { t.ScrollbarZiehen(gKennlinienpanel, KENNLPNL_SCROLLBAR); },
     [](Direkthilfe& t) {
         EXPECT_EQ(sgKennlXAnsichtMin, 682);
         EXPECT_EQ(sgKennlXAnsichtMax, 3411);
         EXPECT_EQ(t.Scrollattribut(gKennlinienpanel, KENNLPNL_SCROLLBAR, scrollbar::kAttrPosition),
                   49);
         EXPECT_EQ(t.Scrollattribut(gKennlinienpanel, KENNLPNL_SCROLLBAR, scrollbar::kAttrPage),
                   67);
     }},

    // ---- the direct window ----
    {"DirektAusgang", Fenster::Direkt, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gDirektpanel, DIREKTPNL_AUSGANG1);
         t.d_->Turn(gDirektpanel, DIREKTPNL_AUSGANG1, {30.0, 40.0});
     },
     [](Direkthilfe& t) {
         // Nothing was sent: the knob shows physical 20 mA, the box's 0.
         EXPECT_NEAR(t.Zahl(gDirektpanel, DIREKTPNL_AUSGANG1), 20.0, 1e-9);
         EXPECT_EQ(t.Box().Box('1').outputs[0], 0.0);
     },
     "Die vier Ausgänge der DMV-7 können mit\nden Drehreglern oder durch Eingabe "
     "eines\nZahlenwertes eingestellt werden.\nDie Einheit der Zahlenwerte entspricht "
     "der\nEinheit, die im Fenster 'Konfiguration'\neingestellt wurde."},
    {"DirektAbfragen", Fenster::Direkt, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gDirektpanel, DIREKTPNL_ABFRAGEN);
         t.Leertaste(gDirektpanel, DIREKTPNL_ABFRAGEN);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(t.IntWert(gDirektpanel, DIREKTPNL_ABFRAGEN), 0);
         EXPECT_EQ(t.Attribut(gDirektpanel, DIREKTPNL_TIMER, ui::attr::kEnabled), 0);
         t.Ticken(3.0);
         EXPECT_TRUE(t.Box().Requests().empty());
     },
     "Schaltet die laufende Abfrage der\nEingänge ein und aus."},
    {"DirektAbtastzeit", Fenster::Direkt, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gDirektpanel, DIREKTPNL_ABTASTZEIT);
         t.d_->EnterNumber(gDirektpanel, DIREKTPNL_ABTASTZEIT, 0.6);
     },
     [](Direkthilfe& t) {
         double intervall = 0.0;
         ui::GetCtrlAttribute(gDirektpanel, DIREKTPNL_TIMER, ui::attr::kInterval, &intervall);
         EXPECT_EQ(intervall, 1.0);
         EXPECT_EQ(t.Zahl(gDirektpanel, DIREKTPNL_ABTASTZEIT), 1.0);
     },
     "Das Zeitintervall mit dem die Eingänge\nder DMV-7 abgefragt werden, wenn "
     "'Eingänge\nabfragen' aktiv ist."},
    {"DirektKurvendiagramm", Fenster::Direkt,
     [](Direkthilfe& t) { ASSERT_EQ(t.IntWert(gDirektpanel, DIREKTPNL_PLOT1), 1); },
     [](Direkthilfe& t) {
         t.Klick(gDirektpanel, DIREKTPNL_PLOT1);
         t.Leertaste(gDirektpanel, DIREKTPNL_PLOT1);
     },
     [](Direkthilfe& t) {
         int sichtbar = 0;
         ui::GetTraceAttribute(gDirektpanel, DIREKTPNL_STRIPCHART, 1, ui::kAttrTraceVisible,
                               &sichtbar);
         EXPECT_EQ(sichtbar, 1);
         EXPECT_EQ(t.IntWert(gDirektpanel, DIREKTPNL_PLOT1), 1);
     },
     "Bestimmt, ob dieser Eingang als Kurvendiagramm\ndargestellt werden soll."},
    {"DirektZoomX", Fenster::Direkt, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gDirektpanel, DIREKTPNL_ZOOMX);
         t.d_->EnterNumber(gDirektpanel, DIREKTPNL_ZOOMX, 5000);
     },
     [](Direkthilfe& t) {
         const int punkte =
             t.Attribut(gDirektpanel, DIREKTPNL_STRIPCHART, ui::attr::kPointsPerScreen);
         EXPECT_NE(punkte, 5000);
         EXPECT_EQ(t.IntWert(gDirektpanel, DIREKTPNL_ZOOMX), punkte);
     },
     "Wieviel Abtastpunkte sollen im Diagramm pro\nDiagrammbreite dargestellt "
     "werden?\nDurch größere Werte kann ein größerer Zeitraum\ndargestellt werden, kleinere "
     "Werte bewirken,\ndaß das Diagramm in X-Richtung vergrößert wird."},
    {"DirektZoomY", Fenster::Direkt, nullptr,
     [](Direkthilfe& t) {
         t.Klick(gDirektpanel, DIREKTPNL_ZOOMY);
         t.d_->EnterNumber(gDirektpanel, DIREKTPNL_ZOOMY, 50);
     },
     [](Direkthilfe& t) {
         EXPECT_EQ(t.d_->Graph(gDirektpanel, DIREKTPNL_STRIPCHART)->strip()->yMax(), 100);
         EXPECT_EQ(t.IntWert(gDirektpanel, DIREKTPNL_ZOOMY), 100);
     },
     "Der Maximalwert des Diagramms in Prozent.\nDer Wert 100 zeigt den gesammten "
     "Eingangs-\nspannungsbereich. Durch kleinere Werte können\nkleine Spannungen vergrößert "
     "dargestellt werden."},
};

TEST_P(Direkthilfe, WasDasBedienelementZeigtNimmtDasProgramm) {
    const Fall& f = GetParam();
    Oeffnen();
    const int panel = Panel(f.fenster);
    ZeigeChildpanel(panel);
    if (f.vorher) {
        f.vorher(*this);
    }
    HilfeUmschalten(f.fenster);
    ASSERT_EQ(gHilfeAktiv, 1);
    hilfetexte_.clear();
    Box().ClearRequests();

    f.aendern(*this);
    if (f.hilfetext != nullptr) {
        ASSERT_FALSE(hilfetexte_.empty());
        EXPECT_EQ(hilfetexte_.front(), f.hilfetext);
    }
    // Nothing went to the box meanwhile.
    EXPECT_TRUE(Box().Requests().empty());

    HilfeUmschalten(f.fenster);
    ASSERT_EQ(gHilfeAktiv, 0);
    f.pruefen(*this);
}

INSTANTIATE_TEST_SUITE_P(JedesBedienelement, Direkthilfe, ::testing::ValuesIn(kFaelle),
                         [](const ::testing::TestParamInfo<Fall>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
