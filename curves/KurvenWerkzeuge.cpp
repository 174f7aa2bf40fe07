// The line and point tools: line length and point coordinates in their pop-ups, the
// time-base menu, split and dissolve.
#include "curves/KurvenWerkzeuge.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "curves/KurvenAenderungen.h"
#include "curves/KurvenBearbeiten.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/Zeitbasis.h"
#include "curves/editor/Punktpopup.h"
#include "curves/editor/Werkzeugplots.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kGelb = 0xFFFF00;
constexpr int kRot = 0xFF0000;
// The time-base menu opens this far left of the mouse.
constexpr int kMenueLinksDerMaus = 40;

// The four time fields of a pop-up.
struct Zeitcontrols {
    // Control ids of the four time fields, so one pair of read and write helpers serves both
    // pop-ups.
    int stunden, minuten, sekunden, millisekunden;
};
constexpr Zeitcontrols kGeradeZeit{KGERADEPNL_XSTUNDEN, KGERADEPNL_XMINUTEN, KGERADEPNL_XSEKUNDEN,
                                   KGERADEPNL_XMILISEKUNDEN};
constexpr Zeitcontrols kPunktZeit{KPUNKTPNL_XSTUNDEN, KPUNKTPNL_XMINUTEN, KPUNKTPNL_XSEKUNDEN,
                                  KPUNKTPNL_XMILISEKUNDEN};

const KurvenDaten& Kurve() {
    // sgak is clamped to a valid curve index before sgKurven is indexed.
    return sgKurven[static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1))];
}

const KurvenPunkt& Punkt(int i) {
    return Kurve().punkte[static_cast<std::size_t>(i)];
}

void AnDieMaus(int popup) {
    PopupAnDieMaus(gKurvenpanel, KURVENPNL_GRAPH, popup);
}

// The marks of the pop-ups on the main graph.
Werkzeuggraph Hauptgraph(int farbe) {
    return {gKurvenpanel, KURVENPNL_GRAPH, farbe};
}

void ZeitSetzen(int popup, const Zeitcontrols& c, double t) {
    // The time is split into four fields by ZeitZerlegen and written field by field. ZeitLesen
    // gives back the same four fields for ZeitZusammensetzen.
    const Zeitfelder f = ZeitZerlegen(t);
    ui::SetCtrlVal(popup, c.stunden, f.stunden);
    ui::SetCtrlVal(popup, c.minuten, f.minuten);
    ui::SetCtrlVal(popup, c.sekunden, f.sekunden);
    ui::SetCtrlVal(popup, c.millisekunden, f.millisekunden);
}

Zeitfelder ZeitLesen(int popup, const Zeitcontrols& c) {
    Zeitfelder f;
    ui::GetCtrlVal(popup, c.stunden, &f.stunden);
    ui::GetCtrlVal(popup, c.minuten, &f.minuten);
    ui::GetCtrlVal(popup, c.sekunden, &f.sekunden);
    ui::GetCtrlVal(popup, c.millisekunden, &f.millisekunden);
    return f;
}

// Field-by-field equality. A pop-up whose four time fields are unchanged proposes no new time.
bool Gleich(const Zeitfelder& a, const Zeitfelder& b) {
    return a.stunden == b.stunden && a.minuten == b.minuten && a.sekunden == b.sekunden &&
           a.millisekunden == b.millisekunden;
}

}  // namespace

void GeradenlaengeAendern(double x, double) {
    const int n = Punktzahl(Kurve());
    const int i = GeradeBeiZeit(x);
    if (n < 1 || i >= n - 1) {
        return;  // the closing line, or beyond the end: its length cannot be set
    }
    AnDieMaus(sgKGeradepanel);
    // The yellow line runs from the chosen point's start to the next point's start, marking the
    // line while the pop-up is open.
    int gelb = ui::PlotLine(gKurvenpanel, KURVENPNL_GRAPH, PunktStartzeit(i), Punkt(i).y,
                            PunktStartzeit(i + 1), Punkt(i + 1).y, kGelb);
    ZeitSetzen(sgKGeradepanel, kGeradeZeit, GeradenDauer(Punkt(i)));
    ui::SetPanelAttribute(sgKGeradepanel, ui::attr::kTitle, "Gerade " + std::to_string(i + 1));
    const bool ok = PopupBisOk(sgKGeradepanel, KGERADEPNL_OK);
    // The fields are read before the mark is removed and whether or not OK was pressed; the value
    // is used only on OK.
    const std::int64_t dauer = ZeitZusammensetzen(ZeitLesen(sgKGeradepanel, kGeradeZeit));
    WerkzeugplotEntfernen(Hauptgraph(kGelb), &gelb);
    if (!ok) {
        return;  // nothing was confirmed
    }
    AenderungZeigen(GeradenlaengeSetzen(i, dauer, RueckgaengigSichern));
}

int ZeitbasisMenue(double x, int* code) {
    int mx = 0, my = 0, links = 0, rechts = 0, tasten = 0;
    ui::GetRelativeMouseState(gKurvenpanel, 0, &mx, &my, &links, &rechts, &tasten);
    // Used to check the current line's time base in the menu.
    const int aktuell = Punkt(GeradeBeiZeit(x)).zeitbasis;
    const int bar = ui::NewMenuBar(0);
    // Without a menu bar, no menu is shown and the call reports that nothing was chosen.
    if (bar <= 0) {
        return -1;
    }
    const int menue = ui::NewMenu(bar, "Zeitbasis", -1);
    for (int c : kZeitbasisCodes) {
        const int item = ui::NewMenuItem(bar, menue, ZeitbasisText(c), -1, 0, nullptr, nullptr);
        if (c == aktuell && item > 0) {
            ui::SetMenuBarAttribute(bar, item, ui::attr::kChecked, 1);
        }
    }
    // The menu opens at the mouse's y, 40 units left of its x.
    const int gewaehlt = ui::RunPopupMenu(bar, menue, gKurvenpanel, my, mx - kMenueLinksDerMaus);
    int neu = 0;
    if (gewaehlt > 0) {
        std::string name;
        ui::GetMenuBarAttribute(bar, gewaehlt, ui::attr::kItemName, &name);
        // The chosen item's text goes back through ZeitbasisAusText, so the code comes from the
        // same names the menu was built from.
        neu = ZeitbasisAusText(name);
    }
    // The bar is discarded on both outcomes before returning.
    ui::DiscardMenuBar(bar);
    if (neu == 0) {
        return -1;
    }
    *code = neu;
    return 0;
}

void ZeitbasisAendern(double x, int code) {
    // Each of these one-line tools hands the edit's result to AenderungZeigen, which pops up a
    // refusal or an allocation failure.
    AenderungZeigen(ZeitbasisSetzen(x, code, RueckgaengigSichern));
}

void GeradeTeilen(double x, double) {
    AenderungZeigen(GeradeTeilenBei(x, RueckgaengigSichern));
}

void PunktAufloesen(double x, double y) {
    AenderungZeigen(PunktAufloesenBei(NaechsterKurvenpunkt(x, y), RueckgaengigSichern));
}

int PunktkoordinatenAendern(double x, double y) {
    AnDieMaus(sgKPunktpanel);
    const int i = NaechsterKurvenpunkt(x, y);
    const double t = PunktStartzeit(i);
    int rot = WerkzeugpunktZeichnen(Hauptgraph(kRot), {t, static_cast<double>(Punkt(i).y)});
    ZeitSetzen(sgKPunktpanel, kPunktZeit, t);
    ui::SetCtrlVal(sgKPunktpanel, KPUNKTPNL_Y, YPhysikalischAusYDigital(sgak, Punkt(i).y));
    ui::SetPanelAttribute(sgKPunktpanel, ui::attr::kTitle, "Punkt " + std::to_string(i + 1));
    // What the fields hold now: a field left as it was changes nothing, also where it
    // cannot show the point exactly (a degenerate scaling of the channel).
    const Zeitfelder zeitVorher = ZeitLesen(sgKPunktpanel, kPunktZeit);
    double yVorher = 0.0;
    ui::GetCtrlVal(sgKPunktpanel, KPUNKTPNL_Y, &yVorher);
    const bool ok = PopupBisOk(sgKPunktpanel, KPUNKTPNL_OK);
    const Zeitfelder zeit = ZeitLesen(sgKPunktpanel, kPunktZeit);
    double yWert = 0.0;
    ui::GetCtrlVal(sgKPunktpanel, KPUNKTPNL_Y, &yWert);
    WerkzeugplotEntfernen(Hauptgraph(kRot), &rot);
    if (!ok) {
        return 0;  // nothing was confirmed
    }
    std::optional<std::int64_t> neueZeit;
    // Only time fields the user changed yield a new time; unchanged fields pass std::nullopt.
    if (!Gleich(zeit, zeitVorher)) {
        neueZeit = ZeitZusammensetzen(zeit);
    }
    std::optional<double> neuesY;
    // Compared exactly with the value read before the pop-up, so Y is converted back only when the
    // field was edited.
    if (!(yWert == yVorher)) {
        neuesY = YDigitalAusYPhysikalisch(sgak, yWert);
    }
    const Aenderung a = PunktkoordinatenSetzen(i, neueZeit, neuesY, RueckgaengigSichern);
    AenderungZeigen(a);
    // A 1 makes Loslassen redraw the curves.
    return a.geaendert ? 1 : 0;
}
