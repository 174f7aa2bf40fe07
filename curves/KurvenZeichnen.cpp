// The main graph's callback and the tools that draw and move points, with their
// rubber band and highlight, the nearest point, the read-out and the snapping.
#include <algorithm>
#include <optional>
#include <span>

#include "curves/KurvenAenderungen.h"
#include "curves/KurvenAnsicht.h"
#include "curves/KurvenBearbeiten.h"
#include "curves/KurvenHilfetexte.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/KurvenWerkzeuge.h"
#include "curves/Zeitbasis.h"
#include "curves/editor/Markierwerkzeug.h"
#include "curves/editor/Punktsuche.h"
#include "curves/editor/Verschieben.h"
#include "curves/editor/Werkzeugleiste.h"
#include "curves/editor/Werkzeugplots.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehlerpopup.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

// The start values match KurvenWerkzeugeZuruecksetzen: point 0, search anew, new mark.
int sgVerschiebePunkt = 0;
int sgVerschiebePunktSuchen = 1;
int sgNeueMarkierung = 1;

namespace {

constexpr int kRot = 0xFF0000;

// The rubber band and the highlight on the main graph.
Werkzeugplots sgWerkzeugplots;
// The time-base menu opens once per press of the mouse.
bool sgZeitbasismenueBereit = true;

// The marks of the draw and move tools are red.
Werkzeuggraph Hauptgraph() {
    return {gKurvenpanel, KURVENPNL_GRAPH, kRot};
}

KurvenDaten& Kurve() {
    return sgKurven[static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1))];
}

// Read from the control on every call, so a change of the raster applies at the next snap.
double Raster() {
    double r = 0.0;
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_YRASTER, &r);
    return r;
}

// Returns 0 when the toolbar has no control described as "Zeitbasis".
int ZeitbasisDesRings() {
    int panel = 0, ring = 0, code = 0;
    if (ui::Toolbar_GetCtrlFromDescription(sgToolbar, "Zeitbasis", &panel, &ring) == 0) {
        ui::GetCtrlVal(panel, ring, &code);
    }
    return code;
}

// The checked tool of the items 21..29 (exactly one while the window runs).
struct Werkzeuge {
    bool markieren, zeichnen, verschieben, punktkoordinaten, zeitbasisZeigen, aufloesen, teilen,
        zeitbasis, laenge;
};

// Each field shows whether its menu item is checked, read anew on every graph event.
Werkzeuge WerkzeugeLesen() {
    auto an = [](int menuepunkt) { return Abgehakt(sgMenuBar, menuepunkt); };
    return {an(KURVEN_BEARBEITEN_MARKIEREN),     an(KURVEN_BEARBEITEN_ZEICHNEN),
            an(KURVEN_BEARBEITEN_VERSCHIEBEN),   an(KURVEN_BEARBEITEN_PUNKTKOORDINAT),
            an(KURVEN_BEARBEITEN_ZEITBASISZEIG), an(KURVEN_BEARBEITEN_PUNKTLOESCHEN),
            an(KURVEN_BEARBEITEN_GERADETEILEN),  an(KURVEN_BEARBEITEN_ZEITBASIS),
            an(KURVEN_BEARBEITEN_LAENGEAENDERN)};
}

// Runs on release. Each checked tool acts on its own, so with one tool checked only one branch
// runs.
void Loslassen(double x, double y, int code, const Werkzeuge& w) {
    if (w.laenge) {
        GeradenlaengeAendern(x, y);
        KurvenNeuZeichnen();
    }
    if (w.teilen) {
        GeradeTeilen(x, y);
        KurvenNeuZeichnen();
    }
    if (w.aufloesen) {
        PunktAufloesen(x, y);
        KurvenNeuZeichnen();
    }
    if (w.zeichnen) {
        // The rubber band is removed before the point is appended, so it does not remain on the
        // graph.
        PunktZeichnenVorschau(0, 0, 0, 0);
        PunktZeichnen(x, y, code);
        KurvenNeuZeichnen();
    }
    if (w.markieren) {
        // The rectangle drawn while dragging is the same.
        MarkierungSchliessen(&sgMarkierung, x);
        // The next drag starts a fresh mark instead of extending this one.
        sgNeueMarkierung = 1;
    }
    if (w.verschieben) {
        PunktVerschieben(sgVerschiebePunkt, x, y);
        // The next drag picks its point anew.
        sgVerschiebePunktSuchen = 1;
        KurvenNeuZeichnen();
    }
    // Redraws only when the pop-up changed the curve.
    if (w.punktkoordinaten && PunktkoordinatenAendern(x, y) != 0) {
        KurvenNeuZeichnen();
    }
}

void Ziehen(double x, double y, int code, const Werkzeuge& w) {
    if (w.zeitbasisZeigen) {
        // The indicator and the read-out follow the line under the cursor during the drag.
        const int zeitbasis = Kurve().punkte[static_cast<std::size_t>(GeradeBeiZeit(x))].zeitbasis;
        // A time base outside the eight (from a file) is not in the ring: it stays.
        if (std::find(kZeitbasisCodes.begin(), kZeitbasisCodes.end(), zeitbasis) !=
            kZeitbasisCodes.end()) {
            ui::SetCtrlVal(gKurvenpanel, KURVENPNL_ZEITBASISINDICATOR, zeitbasis);
        }
        KoordinatenAnzeigen(x, y);
    }
    if (w.zeichnen) {
        // The rubber band follows the cursor with the ring's time base.
        PunktZeichnenVorschau(x, y, code, 1);
    }
    if (w.markieren) {
        // The first drag event after a release starts the mark; later ones extend it.
        MarkierungZiehen(&sgMarkierung, sgNeueMarkierung != 0, x);
        sgNeueMarkierung = 0;
        MarkierungZeichnen();
    }
    if (w.verschieben) {
        // The point is picked at the first drag event and kept for the rest of the drag, so
        // passing near another point does not switch to it.
        if (sgVerschiebePunktSuchen != 0) {
            sgVerschiebePunkt = NaechsterKurvenpunkt(x, y);
            sgVerschiebePunktSuchen = 0;
        }
        PunktMarkierungZeichnen(sgVerschiebePunkt, x, y, 1);
    }
    // The flag goes false before the menu runs, so further drag events of the same press open no
    // second menu.
    if (w.zeitbasis && sgZeitbasismenueBereit) {
        sgZeitbasismenueBereit = false;
        int neu = 0;
        if (ZeitbasisMenue(x, &neu) == 0) {
            ZeitbasisAendern(x, neu);
            KurvenNeuZeichnen();
        }
    }
}

// True for an index inside the current curve's points.
bool Punkt(int index) {
    const KurvenDaten& kurve = Kurve();
    return index >= 0 && index < Punktzahl(kurve);
}

}  // namespace

// ---- The graph's callback ---------------------------------------------------------------

int Graph_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (HilfeStattAktion(event, kHilfeGraph)) {
        return 0;
    }
    // Only press, drag and release are the tools' (the reads change nothing, and a
    // discard comes when the window may already be gone).
    if (event != ui::event::kLeftClick && event != ui::event::kValueChanged &&
        event != ui::event::kCommit) {
        return 0;
    }
    double x = 0.0, y = 0.0;
    ui::GetGraphCursor(panel, control, 1, &x, &y);
    const int code = ZeitbasisDesRings();
    const Werkzeuge w = WerkzeugeLesen();
    // With no point on the curve, no tool acts, so the tools below can index the curve at the
    // cursor.
    if (Punktzahl(Kurve()) < 1) {
        return 0;
    }
    switch (event) {
        case ui::event::kLeftClick:
            // Every press begins with it. A menu opened during a drag ends the
            // gesture, so its release never arrives: the press re-arms the menu.
            sgZeitbasismenueBereit = true;
            break;
        case ui::event::kCommit:
            Loslassen(x, y, code, w);
            // Re-armed after the release as well, once the tools have run.
            sgZeitbasismenueBereit = true;
            break;
        case ui::event::kValueChanged:
            Ziehen(x, y, code, w);
            break;
        default:
            break;
    }
    return 0;
}

// ---- Tool state ---------------------------------------------------------------------------

void AenderungZeigen(const Aenderung& a) {
    // A refusal and an allocation failure can both be shown for the same change.
    if (a.ablehnung != nullptr) {
        ui::MessagePopup("Fehler", a.ablehnung);
    }
    if (a.fehler != 0) {
        QEL_Fehlerpopup(a.fehler);
    }
}

void WerkzeugplotsVergessen() {
    // Only the handles are reset; nothing is removed from the graph.
    sgWerkzeugplots = {};
}

void KurvenWerkzeugeZuruecksetzen() {
    sgVerschiebePunkt = 0;
    sgVerschiebePunktSuchen = 1;
    sgNeueMarkierung = 1;
    sgZeitbasismenueBereit = true;
    WerkzeugplotsVergessen();
}

// ---- Drawing ------------------------------------------------------------------------------

void PunktZeichnenVorschau(double x, double y, int code, int show) {
    // The old rubber band is always removed first, so show = 0 only removes it.
    VorschauEntfernen(Hauptgraph(), &sgWerkzeugplots);
    const KurvenDaten& kurve = Kurve();
    if (show == 0 || Punktzahl(kurve) < 1) {
        return;
    }
    const int letzter = Punktzahl(kurve) - 1;
    const double x0 = PunktStartzeit(letzter);
    const double y0 = kurve.punkte[static_cast<std::size_t>(letzter)].y;
    // The cursor is snapped from the last point's start before the read-out and the band use it.
    NeuenPunktRasten(x0, code, &x, &y);
    KoordinatenAnzeigen(x, y);
    VorschauZeichnen(Hauptgraph(), &sgWerkzeugplots, {x0, y0}, {x, y});
}

void PunktZeichnen(double x, double y, int code) {
    AenderungZeigen(PunktAnhaengen(x, y, code, Raster(), RueckgaengigSichern));
}

void NeuenPunktRasten(double linienstart, int code, double* x, double* y) {
    NeuenPunktRastern(linienstart, code, Raster(), x, y);
}

double YWertRasten(int k, double y) {
    return YRasterAnwenden(k, y, Raster());
}

// ---- Moving -------------------------------------------------------------------------------

void PunktMarkierungZeichnen(int index, double x, double y, int show) {
    // The old highlight goes first, so show = 0 or an index outside the curve just removes it.
    HervorhebungEntfernen(Hauptgraph(), &sgWerkzeugplots);
    if (show == 0 || !Punkt(index)) {
        return;
    }
    const KurvenDaten& kurve = Kurve();
    const int n = Punktzahl(kurve);
    const auto [prev, next] = NachbarnVon(index, n);
    // A point's place on the graph: its start time and its digital Y.
    auto stelle = [&kurve](int i) {
        return Graphpunkt{PunktStartzeit(i),
                          static_cast<double>(kurve.punkte[static_cast<std::size_t>(i)].y)};
    };
    const Graphpunkt davor = stelle(prev);
    const Graphpunkt danach = stelle(next);
    // The dragged position is snapped between the neighbours before it is shown.
    VerschobenenPunktRasten(prev, index, next, &x, &y);
    KoordinatenAnzeigen(x, y);
    // The segment to the previous point is drawn only when the point is not the first, and the one
    // to the next only when it is not the last.
    HervorhebungZeichnen(Hauptgraph(), &sgWerkzeugplots,
                         index != 0 ? std::optional(davor) : std::nullopt, {x, y},
                         index != n - 1 ? std::optional(danach) : std::nullopt);
}

void VerschobenenPunktRasten(int prev, int cur, int next, double* x, double* y) {
    VerschobenenPunktRastern(prev, cur, next, Raster(), x, y);
}

void PunktVerschieben(int index, double x, double y) {
    // The highlight is removed before the move is committed.
    PunktMarkierungZeichnen(0, 0, 0, 0);
    AenderungZeigen(PunktVerschiebenAuf(index, x, y, Raster(), RueckgaengigSichern));
}

// ---- Nearest point and read-out -------------------------------------------------------------

int NaechsterKurvenpunkt(double x, double y) {
    int breite = 0, hoehe = 0;
    ui::GetCtrlAttribute(gKurvenpanel, KURVENPNL_GRAPH, ui::attr::kPlotAreaWidth, &breite);
    ui::GetCtrlAttribute(gKurvenpanel, KURVENPNL_GRAPH, ui::attr::kPlotAreaHeight, &hoehe);
    const KurvenDaten& kurve = Kurve();
    // The search measures in pixels of the plot area with the visible time width, so time and Y
    // distances are scaled alike. Only the first Punktzahl points are searched.
    return NaechsterPunkt(
        std::span(kurve.punkte.data(), static_cast<std::size_t>(Punktzahl(kurve))), GeradenDauer, x,
        y, {breite, hoehe, AnsichtBreite(Sichtbereich())});
}

void KoordinatenAnzeigen(double t, double y) {
    const Zeitfelder f = ZeitZerlegen(t);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_XSTUNDEN, f.stunden);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_XMINUTEN, f.minuten);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_XSEKUNDEN, f.sekunden);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_XMILISEKUNDEN, f.millisekunden);
    // Y is shown as the current curve's physical value.
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_Y, YPhysikalischAusYDigital(sgak, y));
}
