/*
 * Holds the mouse tools of the characteristic editor, all acting on the active curve
 * sgKennlinie[sgKennlak]. Each point stores its Y and the length of its line to the next point, so
 * X values follow from earlier lengths, and moving a point's X changes its predecessor's length
 * and its own. The last point's length is a placeholder of 1. KennlGraph_Callback dispatches graph
 * events by the checked menu items: value changes draw previews and highlights, and a commit
 * applies the change. Every change saves an undo step only after its checks and any array growth
 * have succeeded.
 */
#include "characteristic/KennlinienWerkzeuge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "characteristic/KennlinienAnsicht.h"
#include "characteristic/KennlinienHilfetexte.h"
#include "characteristic/KennlinienModell.h"
#include "characteristic/KennlinienPanel.h"
#include "curves/editor/Markierwerkzeug.h"
#include "curves/editor/Punktpopup.h"
#include "curves/editor/Punktsuche.h"
#include "curves/editor/Raster.h"
#include "curves/editor/Rueckgaengig.h"
#include "curves/editor/Verschieben.h"
#include "curves/editor/Werkzeugleiste.h"
#include "curves/editor/Werkzeugmeldungen.h"
#include "curves/editor/Werkzeugplots.h"
#include "dmv7rsteuerung_kennlinie.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehlerpopup.h"
#include "frame/KonfigDaten.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/ui.h"

// 1 means the next marking drag starts a new marking; it is set on commit and by the reset.
char sgKennlNeueMarkierung = 1;
// 1 means the next drag event of the move tool picks the nearest point; it is cleared for the rest
// of the drag.
char sgKennlVerschiebePunktSuchen = 1;
// The index of the point being dragged. Schnappen clamps it, because it may outlive a change to
// the curve.
int sgKennlVerschiebePunkt = 0;

namespace {

constexpr int kFehlerAusserhalb = -2004;  // KennlNeuenPunktRasten: beyond X 4095
// The largest single line length allowed when moving points or editing their coordinates.
constexpr double kLaengeMax = 65535.0;
constexpr double kYMax = 4095.0;
// The channels of the two axes.
constexpr int kXKanal = 1;  // input 2
constexpr int kYKanal = 0;  // output 1

constexpr const char* kGeradeZuLang = "Gerade zu lang!";
constexpr const char* kXUeberMaximum =
    "Die angegebene X-Koordinate ist größer als der Maximalwert.";
constexpr const char* kXZuKlein =
    "Die angegebene X-Koordinate ist zu klein \n(Der Punkt kann nicht auf einen X-Wert kleiner "
    "oder gleich dem \ndes vorherigen Punktes verschoben werden).";
constexpr const char* kXZuGross =
    "Die angegebene X-Koordinate ist zu groß \n(Der Punkt kann nicht auf einen X-Wert größer "
    "oder gleich dem \ndes nächsten Punktes verschoben werden).";
constexpr const char* kZuLangeGerade =
    "Das verschieben des Punktes hätte eine zu lange Gerade zur Folge.";
constexpr const char* kNichtTeilbar =
    "Gerade kann nicht geteilt werden, da sie eine Länge \n von nur einer internen "
    "Rastereinheit hat.";

void Meldung(const char* text) {
    ui::MessagePopup("Fehler", text);
}

KennlinienDaten& Kurve() {
    return sgKennlinie[static_cast<std::size_t>(sgKennlak)];
}

// The points the record really holds, whatever its count says.
int Anzahl() {
    const KennlinienDaten& k = Kurve();
    // Example: count 5 with 3 stored points gives 3, and a negative count gives 0.
    return std::clamp(k.anzahl, 0, static_cast<int>(k.punkte.size()));
}

KurvenPunkt& Punkt(int i) {
    return Kurve().punkte[static_cast<std::size_t>(i)];
}

// A length computed in double, held within int32 (lengths from a file may be any).
std::int32_t AlsLaenge(double v) {
    // Truncation goes toward zero before the clamp, so 3.9 gives 3 and -2.5 gives -2.
    return static_cast<std::int32_t>(
        std::clamp(std::trunc(v), static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

double Feldwert(int control) {
    double v = 0.0;
    ui::GetCtrlVal(gKennlinienpanel, control, &v);
    return v;
}

// The X raster of input channel c as the field holds it now.
Stellengitter XRaster(int c) {
    // The field is read on each call, so a changed raster applies from the next mouse event on.
    return StellengitterAus(Feldwert(KENNLPNL_XRASTER), KennlXDigitalAusXPhysikalisch, c);
}

// The tools' plots on the main graph, in red.
Werkzeuggraph Hauptgraph() {
    return {gKennlinienpanel, KENNLPNL_GRAPH, kKennlFarbeLinie};
}

// X of the last point and the point itself.
double LetztesX() {
    const int n = Anzahl();
    // The total length less the last point's own line length, or 0 for an empty curve.
    return n > 0 ? KennlGesamtlaenge(sgKennlak) - KennlGeradenLaenge(Punkt(n - 1)) : 0.0;
}

Punktfeld Daten() {
    return {Kurve().anzahl, Kurve().punkte};
}

// The undo and redo items of the menu bar and toolbar that the ring functions operate on.
RueckgaengigBedienung Bedienung() {
    return {sgKennlMenuBar, sgKennlToolbar, KENNLI_BEARBEITEN_RUECKGAENGIG,
            KENNLI_BEARBEITEN_WIEDERHERST};
}

}  // namespace

// ---- Event dispatch ---------------------------------------------------------------

int KennlGraph_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (event == ui::event::kDiscard) {
        return 0;  // the window is going, its menu bar may be gone already
    }
    if (HilfeStattAktion(event, kKennlHilfeGraph)) {
        return 0;  // no tool acts in direct-help mode
    }
    double x = 0.0, y = 0.0;
    // Cursor 1's position in graph units, read once and used by every tool.
    ui::GetGraphCursor(panel, control, 1, &x, &y);
    // Each tool is on when its menu item is checked. Several may be checked at once, and they then
    // act in the order below.
    auto an = [](int punkt) { return Abgehakt(sgKennlMenuBar, punkt); };
    const bool markieren = an(KENNLI_BEARBEITEN_MARKIEREN);
    const bool zeichnen = an(KENNLI_BEARBEITEN_ZEICHNEN);
    const bool verschieben = an(KENNLI_BEARBEITEN_VERSCHIEBEN);
    const bool punktkoordinaten = an(KENNLI_BEARBEITEN_PUNKTKOORDINAT);
    const bool anzeigen = an(KENNLI_BEARBEITEN_KOORDINATZEIG);
    const bool aufloesen = an(KENNLI_BEARBEITEN_PUNKTLOESCHEN);
    const bool teilen = an(KENNLI_BEARBEITEN_GERADETEILEN);

    if (event == ui::event::kCommit) {
        if (teilen) {
            KennlinieGeradeTeilen(x);
            KennlinieNeuZeichnen();
        }
        if (aufloesen) {
            KennlPunktAufloesen(x, y);
            KennlinieNeuZeichnen();
        }
        if (zeichnen) {
            // The preview is removed with zeigen 0 before the point is added.
            KennlPunktZeichnenVorschau(x, y, 0);
            KennlPunktZeichnen(x, y);
            KennlinieNeuZeichnen();
        }
        if (markieren) {
            MarkierungSchliessen(&sgKennlMarkierung, x);
            // After a release, the next drag opens a new marking.
            sgKennlNeueMarkierung = 1;
        }
        if (verschieben) {
            KennlPunktVerschieben(sgKennlVerschiebePunkt, x, y);
            // After a release, the next drag searches for the nearest point again.
            sgKennlVerschiebePunktSuchen = 1;
            KennlinieNeuZeichnen();
        }
        if (punktkoordinaten && KennlPunktkoordinatenAendern(x, y) == 1) {
            KennlinieNeuZeichnen();
        }
    } else if (event == ui::event::kValueChanged) {
        if (anzeigen) {
            KennlKoordinatenAnzeigen(x, y);
        }
        if (zeichnen) {
            KennlPunktZeichnenVorschau(x, y, 1);
        }
        if (markieren) {
            MarkierungZiehen(&sgKennlMarkierung, sgKennlNeueMarkierung != 0, x);
            sgKennlNeueMarkierung = 0;
            KennlMarkierungZeichnen();
        }
        if (verschieben) {
            // The nearest point is chosen once per drag, so the dragged point does not jump to
            // another point as the cursor passes it.
            if (sgKennlVerschiebePunktSuchen != 0) {
                sgKennlVerschiebePunkt = KennlNaechsterPunkt(x, y);
                sgKennlVerschiebePunktSuchen = 0;
            }
            KennlPunktMarkierungZeichnen(sgKennlVerschiebePunkt, x, y, 1);
        }
    }
    return 0;
}

// ---- Rasters ------------------------------------------------------------------------

double KennlXWertRasten(int c, double x) {
    return XRaster(c).Naechster(x);
}

double KennlXWertAufrasten(int c, double x) {
    // As KennlNeuenPunktRasten uses it, this gives the next raster point after x.
    return XRaster(c).Darueber(x);
}

double KennlXWertAbrasten(int c, double x) {
    return XRaster(c).Darunter(x);
}

double KennlYWertRasten(int c, double y) {
    return YRasterWert(y, Feldwert(KENNLPNL_YRASTER), KennlYDigitalAusYPhysikalisch, c);
}

// ---- Drawing ------------------------------------------------------------------------

int KennlNeuenPunktRasten(double x0, double* x, double* y, int* laenge) {
    double xNeu = KennlXWertRasten(kXKanal, *x);
    const double yNeu = KennlYWertRasten(kYKanal, *y);
    // In double: the last point of a loaded curve may lie anywhere.
    auto laengeBis = [x0](double ziel) { return std::trunc(std::floor(ziel + 0.5) - x0 + 0.5); };
    double l = laengeBis(xNeu);
    if (l <= 0.0) {
        // At or left of the last point: the next raster point after it.
        xNeu = KennlXWertAufrasten(kXKanal, x0);
        l = laengeBis(xNeu);
        if (l <= 0.0) {
            // No raster point lies beyond x0, so the new line gets the smallest length, 1.
            l = 1.0;
            xNeu = x0 + 1.0;
        }
    }
    // The check uses x0 + l, not the snapped X, because x0 need not be whole.
    if (x0 + l > kKennlXEnde) {
        return kFehlerAusserhalb;
    }
    *x = xNeu;
    *y = yNeu;
    *laenge = static_cast<int>(l);  // 1..4095 here
    return 0;
}

void KennlPunktZeichnenVorschau(double x, double y, int zeigen) {
    // The old preview always goes first, so a call with zeigen 0 only clears it.
    VorschauEntfernen(Hauptgraph(), &sgKennlWerkzeugplots);
    const int n = Anzahl();
    if (zeigen == 0 || n < 1) {
        return;
    }
    const double x0 = LetztesX();
    const double y0 = Punkt(n - 1).y;
    // The last point already lies at the end, so no line can follow it.
    if (x0 >= kKennlXEnde) {
        return;
    }
    int laenge = 0;
    if (KennlNeuenPunktRasten(x0, &x, &y, &laenge) != 0) {
        return;
    }
    KennlKoordinatenAnzeigen(x, y);
    VorschauZeichnen(Hauptgraph(), &sgKennlWerkzeugplots, {x0, y0}, {x, y});
}

void KennlPunktZeichnen(double x, double y) {
    // Appends a point. The former last point gets the new length in place of its placeholder, and
    // the new point gets placeholder length 1.
    const int n = Anzahl();
    if (n < 1) {
        return;
    }
    int laenge = 0;
    if (KennlNeuenPunktRasten(LetztesX(), &x, &y, &laenge) != 0) {
        return;  // beyond X 4095: silently nothing
    }
    if (laenge > kLaengeMax) {
        Meldung(kGeradeZuLang);
        return;
    }
    // The room first: a failed grow leaves no undo step and no change behind.
    const int code = KennlPunkteAllozieren(sgKennlak, n + 1);
    if (code != 0) {
        QEL_Fehlerpopup(code);
        return;
    }
    // The undo step is saved after the allocation has succeeded and before the first change.
    KennlRueckgaengigSichern();
    Punkt(n - 1).laenge = laenge;
    Punkt(n - 1).zeitbasis = 0;
    // Y is rounded half up to a whole digital value.
    Punkt(n) = {.y = static_cast<std::int32_t>(std::trunc(y + 0.5)), .laenge = 1, .zeitbasis = 0};
    Kurve().anzahl = n + 1;
}

int KennlNaechsterPunkt(double x, double y) {
    int w = 0, h = 0;
    ui::GetCtrlAttribute(gKennlinienpanel, KENNLPNL_GRAPH, ui::attr::kPlotAreaWidth, &w);
    ui::GetCtrlAttribute(gKennlinienpanel, KENNLPNL_GRAPH, ui::attr::kPlotAreaHeight, &h);
    // The search sees only the points the record really holds, together with the plot area's pixel
    // size and the visible X width.
    return NaechsterPunkt(std::span(Kurve().punkte.data(), static_cast<std::size_t>(Anzahl())),
                          KennlGeradenLaenge, x, y, {w, h, AnsichtBreite(KennlSichtbereich())});
}

// ---- Moving -------------------------------------------------------------------------

void KennlVerschobenenPunktRasten(int vorher, int i, int nachher, double* x, double* y) {
    const double xp = KennlPunktX(vorher);
    const double xn = KennlPunktX(nachher);
    // The last point has no right neighbour, so only the end of the X range limits it.
    const bool letzter = i >= Anzahl() - 1;
    const double yNeu = KennlYWertRasten(kYKanal, *y);
    const Stellengitter raster = XRaster(kXKanal);
    double xNeu = ZwischenNachbarn(raster, *x, xp, xn, letzter);
    if (letzter) {
        xNeu = std::min(xNeu, kKennlXEnde);
    }
    // Without a raster, X is kept strictly between the neighbours. Example: neighbours 100 and 200
    // with the cursor at 250 give 199.
    if (raster.schritt == 0.0) {
        if (!letzter && xNeu >= xn) {
            xNeu = xn - 1.0;
        }
        if (xNeu <= xp) {
            xNeu = xp + 1.0;
        }
    } else {
        // No raster point strictly between the neighbours: the point keeps its X.
        if (!letzter && xNeu >= xn) {
            // -1 marks "no valid X"; Schnappen then keeps the point's current X.
            xNeu = -1.0;
        }
        if (xNeu <= xp) {
            xNeu = -1.0;
        }
    }
    if (i == 0) {
        // The first point's X is always 0, whatever the cursor says.
        xNeu = 0.0;  // the first point stays at X 0
    }
    *x = xNeu;
    *y = yNeu;
}

namespace {

// Point i of a move with its neighbours, and where the cursor puts it.
struct Zug {
    int i = 0;
    Nachbarn nachbarn;
    double x = 0.0, y = 0.0;
};

// The snapped position of point i for the cursor at (x, y), as the highlight shows it
// and the release applies it; false for a curve without points.
bool Schnappen(int i, double x, double y, Zug* z) {
    const int n = Anzahl();
    if (n < 1) {
        return false;
    }
    // A stale index beyond the count is clamped, for example 9 with 5 points becomes 4.
    z->i = std::clamp(i, 0, n - 1);
    z->nachbarn = NachbarnVon(z->i, n);
    KennlVerschobenenPunktRasten(z->nachbarn.vorher, z->i, z->nachbarn.nachher, &x, &y);
    z->x = x < 0.0 ? KennlPunktX(z->i) : x;  // no raster point between: X stays
    z->y = y;
    return true;
}

// The point's graph position, from its computed X and its stored Y.
Graphpunkt Stelle(int i) {
    return {KennlPunktX(i), static_cast<double>(Punkt(i).y)};
}

// The factor of the point's zeitbasis, with which VerschobeneLaengen converts between X and stored
// length.
double Codefaktor(const KurvenPunkt& p) {
    return KennlCodeFaktor(p.zeitbasis);
}

}  // namespace

void KennlPunktMarkierungZeichnen(int i, double x, double y, int zeigen) {
    // The old highlight always goes first, so zeigen 0 only clears it.
    HervorhebungEntfernen(Hauptgraph(), &sgKennlWerkzeugplots);
    Zug z;
    if (zeigen == 0 || !Schnappen(i, x, y, &z)) {
        return;
    }
    KennlKoordinatenAnzeigen(z.x, z.y);
    // The first point has no line to its left and the last has none to its right, so those
    // neighbours are omitted.
    HervorhebungZeichnen(
        Hauptgraph(), &sgKennlWerkzeugplots,
        z.i != 0 ? std::optional(Stelle(z.nachbarn.vorher)) : std::nullopt, {z.x, z.y},
        z.i != Anzahl() - 1 ? std::optional(Stelle(z.nachbarn.nachher)) : std::nullopt);
}

void KennlPunktVerschieben(int i, double x, double y) {
    // The drag's highlight is removed before the move is applied.
    KennlPunktMarkierungZeichnen(i, x, y, 0);
    Zug z;
    if (!Schnappen(i, x, y, &z)) {
        return;
    }
    const auto yNeu = static_cast<std::int32_t>(std::trunc(z.y + 0.5));
    // The first point stays at X 0, so only its Y can change.
    if (z.i == 0) {
        KennlRueckgaengigSichern();
        Punkt(0).y = yNeu;
        return;
    }
    const int vorher = z.nachbarn.vorher;
    // Computes the new lengths of the previous point's line and the moved point's line. It returns
    // a refusal text when a limit such as kLaengeMax would be exceeded.
    const Verschiebung v = VerschobeneLaengen(
        Punkt(vorher), Punkt(z.i), z.i == Anzahl() - 1, KennlPunktX(vorher), z.x,
        KennlPunktX(z.nachbarn.nachher), Codefaktor, {.hoechstens = kLaengeMax, .rundung = 0.5});
    if (v.ablehnung != nullptr) {
        // On a refusal only the message is shown; no undo step is saved and nothing changes.
        Meldung(v.ablehnung);
        return;
    }
    KennlRueckgaengigSichern();
    Punkt(vorher).laenge = AlsLaenge(v.laengeVorher);
    Punkt(z.i).laenge = AlsLaenge(v.laengePunkt);
    Punkt(z.i).y = yNeu;
}

// ---- Point coordinates ----------------------------------------------------------------

int KennlPunktkoordinatenAendern(double x, double y) {
    // Returns 1 only when the curve changed, and the graph callback redraws only then.
    const int n = Anzahl();
    const int popup = sgKennlPunktpanel;
    if (n < 1 || popup <= 0) {
        return 0;
    }
    PopupAnDieMaus(gKennlinienpanel, KENNLPNL_GRAPH, popup);
    const int i = KennlNaechsterPunkt(x, y);
    const double xAlt = KennlPunktX(i);
    // The point is marked while the pop-up is open, and the mark is removed after it closes, also
    // on cancel.
    int markiert = WerkzeugpunktZeichnen(Hauptgraph(), Stelle(i));
    ui::SetCtrlVal(popup, KEPUNKTPNL_X, KennlXPhysikalischAusXDigital(kXKanal, xAlt));
    ui::SetCtrlVal(popup, KEPUNKTPNL_Y, KennlYPhysikalischAusYDigital(kYKanal, Punkt(i).y));
    ui::SetPanelAttribute(popup, ui::attr::kTitle, "Punkt " + std::to_string(i + 1));

    const bool ok = PopupBisOk(popup, KEPUNKTPNL_OK);
    double xFeld = 0.0, yFeld = 0.0;
    ui::GetCtrlVal(popup, KEPUNKTPNL_X, &xFeld);
    ui::GetCtrlVal(popup, KEPUNKTPNL_Y, &yFeld);
    WerkzeugplotEntfernen(Hauptgraph(), &markiert);
    if (!ok) {
        return 0;  // nothing was confirmed
    }
    // Compared in double, so that a value that is no number fails its check; whole
    // numbers only once the checks have passed.
    const double xNeu = std::trunc(KennlXDigitalAusXPhysikalisch(kXKanal, xFeld) + 0.5);
    const double yNeu = std::trunc(KennlYDigitalAusYPhysikalisch(kYKanal, yFeld) + 0.5);
    const bool letzter = i == n - 1;
    const bool xGeaendert = xNeu != xAlt;
    const double dx = xNeu - xAlt;
    if (xGeaendert) {
        const char* ablehnung = nullptr;
        // The first point's X is fixed at 0, so any X change to it is refused.
        if (i == 0) {
            ablehnung = kMeldungErsterPunktZeit;
        } else if (!(xNeu <= kKennlXEnde)) {
            ablehnung = kXUeberMaximum;
        } else if (xNeu <= KennlPunktX(i - 1)) {
            ablehnung = kXZuKlein;
        } else if (!letzter && xNeu >= KennlPunktX(i + 1)) {
            ablehnung = kXZuGross;
        } else if (Punkt(i).laenge - dx > kLaengeMax || Punkt(i - 1).laenge + dx > kLaengeMax) {
            ablehnung = kZuLangeGerade;
        }
        if (ablehnung != nullptr) {
            Meldung(ablehnung);
            return 0;
        }
    }
    const bool yGeaendert = yNeu != Punkt(i).y;
    if (yGeaendert) {
        // Y must stay within the digital range 0..4095.
        if (yNeu < 0.0) {
            Meldung(kMeldungYZuKlein);
            return 0;
        }
        if (!(yNeu <= kYMax)) {
            Meldung(kMeldungYZuGross);
            return 0;
        }
    }
    // Nothing changed, so no undo step is saved and 0 is returned.
    if (!xGeaendert && !yGeaendert) {
        return 0;
    }
    KennlRueckgaengigSichern();
    if (xGeaendert) {
        Punkt(i - 1).laenge = AlsLaenge(Punkt(i - 1).laenge + dx);
        if (!letzter) {
            Punkt(i).laenge = AlsLaenge(Punkt(i).laenge - dx);
        }
    }
    Punkt(i).y = static_cast<std::int32_t>(yNeu);
    return 1;
}

// ---- Dissolving and splitting ---------------------------------------------------------

void KennlPunktAufloesen(double x, double y) {
    // Removes the point nearest the cursor; the first point cannot be removed when it is the only
    // one.
    const int n = Anzahl();
    const int i = KennlNaechsterPunkt(x, y);
    if (n < 2) {
        Meldung(kMeldungLetzterPunkt);
        return;
    }
    KennlRueckgaengigSichern();
    // Example: lengths 50 and 30 around the dissolved point become one line of 80. Removing point
    // 0 instead shifts every later X down by its length.
    if (i > 0 && i < n - 1) {
        // The line before takes over the length of the dissolved point's line.
        Punkt(i - 1).laenge = AlsLaenge(static_cast<double>(Punkt(i - 1).laenge) + Punkt(i).laenge);
    }
    // Later points move down by one, in ascending order so that none is overwritten.
    for (int j = i; j < n - 1; ++j) {
        Punkt(j) = Punkt(j + 1);
    }
    if (i == n - 1) {
        // Removing the last point makes its predecessor the last point, which gets the placeholder
        // length 1.
        Punkt(n - 2).laenge = 1;  // the new last point's placeholder
    }
    // A failed shrink leaves the larger array, which stays valid.
    const int code = KennlPunkteAllozieren(sgKennlak, n - 1);
    if (code != 0) {
        QEL_Fehlerpopup(code);
    }
    // The count drops even when the shrink failed, since the larger array still holds all
    // remaining points.
    Kurve().anzahl = n - 1;
}

void KennlinieGeradeTeilen(double x) {
    const int n = Anzahl();
    const int i = KennlinieGeradeBeiX(x);
    // The last point's line cannot be split, nor can a curve without points.
    if (n < 1 || i >= n - 1) {
        return;  // on the extension piece
    }
    const double l = Punkt(i).laenge;
    if (l <= 1.0) {
        Meldung(kNichtTeilbar);
        return;
    }
    // The split offset is counted in the line's own length units and kept within 1..l-1. Example:
    // line start 100, factor 1, length 50, x 120.3 give trunc(20.8) = 20.
    const double k = std::trunc(
        std::clamp((x - KennlPunktX(i)) / KennlCodeFaktor(Punkt(i).zeitbasis) + 0.5, 1.0, l - 1.0));
    const double y0 = Punkt(i).y;
    const double y1 = Punkt(i + 1).y;
    // On the line, within the Y range.
    const double yNeu = std::trunc(std::clamp(y0 + (y1 - y0) * k / l, 0.0, kYMax));
    const int code = KennlPunkteAllozieren(sgKennlak, n + 1);
    if (code != 0) {
        QEL_Fehlerpopup(code);
        return;
    }
    KennlRueckgaengigSichern();
    // Points i+1..n-1 move up one slot, starting from the end so that none is overwritten.
    for (int j = n; j > i + 1; --j) {
        Punkt(j) = Punkt(j - 1);
    }
    const std::uint8_t zeitbasis = Punkt(i).zeitbasis;
    Punkt(i).laenge = AlsLaenge(k);
    // The new point takes the rest of the line and inherits the line's zeitbasis, so the line's
    // end stays at the same X.
    Punkt(i + 1) = {
        .y = static_cast<std::int32_t>(yNeu), .laenge = AlsLaenge(l - k), .zeitbasis = zeitbasis};
    Kurve().anzahl = n + 1;
}

// ---- Undo ring ------------------------------------------------------------------------

void KennlRueckgaengigSichern() {
    // Called before each change, after the checks that may still refuse it; the changed flag is
    // passed along with count and points.
    RingSichern(sgKennlRueckgaengigRing, Daten(), sgKennlGeaendert, Bedienung());
}

void KennlRueckgaengig() {
    RingRueckgaengig(sgKennlRueckgaengigRing, Daten(), Bedienung());
}

void KennlWiederherstellen() {
    RingWiederherstellen(sgKennlRueckgaengigRing, Daten(), Bedienung());
}

// Shows a digital position in physical units in the X and Y fields of the panel.
void KennlKoordinatenAnzeigen(double x, double y) {
    ui::SetCtrlVal(gKennlinienpanel, KENNLPNL_Y, KennlYPhysikalischAusYDigital(kYKanal, y));
    ui::SetCtrlVal(gKennlinienpanel, KENNLPNL_X, KennlXPhysikalischAusXDigital(kXKanal, x));
}

void KennlinienWerkzeugeZuruecksetzen() {
    // After the reset, the next marking drag starts a new marking and the next move drag searches
    // for a point again.
    sgKennlNeueMarkierung = 1;
    sgKennlVerschiebePunktSuchen = 1;
    sgKennlVerschiebePunkt = 0;
}
