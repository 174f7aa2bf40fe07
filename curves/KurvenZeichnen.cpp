// The main graph's callback and the tools that draw and move points, with their
// rubber band and highlight, the nearest point, the read-out and the snapping.
#include <algorithm>
#include <cmath>

#include "curves/KurvenAenderungen.h"
#include "curves/KurvenAnsicht.h"
#include "curves/KurvenBearbeiten.h"
#include "curves/KurvenHilfetexte.h"
#include "curves/KurvenModell.h"
#include "curves/KurvenPanel.h"
#include "curves/KurvenWerkzeuge.h"
#include "curves/Zeitbasis.h"
#include "dmv7rsteuerung_kurven.h"
#include "frame/Direkthilfe.h"
#include "frame/Fehlerpopup.h"
#include "frame/Steuerung.h"
#include "platform/ui/graph_api.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/ui.h"

int sgVerschiebePunkt = 0;
int sgVerschiebePunktSuchen = 1;
int sgNeueMarkierung = 1;

namespace {

constexpr int kRot = 0xFF0000;

// Plot handles on the main graph, -1 = none.
struct Gummiband {
    int linie = -1;
    int punkt = -1;
};
struct Hervorhebung {
    int punkt = -1;
    int linieVorher = -1;
    int linieNachher = -1;
};
Gummiband sgGummiband;
Hervorhebung sgHervorhebung;
// The time-base menu opens once per press of the mouse.
bool sgZeitbasismenueBereit = true;

void PlotEntfernen(int& plot) {
    if (plot > 0) {
        ui::DeleteGraphPlot(gKurvenpanel, KURVENPNL_GRAPH, plot, ui::kDrawImmediate);
    }
    plot = -1;
}

KurvenDaten& Kurve() {
    return sgKurven[static_cast<std::size_t>(std::clamp(sgak, 0, kKurven - 1))];
}

double Raster() {
    double r = 0.0;
    ui::GetCtrlVal(gKurvenpanel, KURVENPNL_YRASTER, &r);
    return r;
}

int ZeitbasisDesRings() {
    int panel = 0, ring = 0, code = 0;
    if (ui::Toolbar_GetCtrlFromDescription(sgToolbar, "Zeitbasis", &panel, &ring) == 0) {
        ui::GetCtrlVal(panel, ring, &code);
    }
    return code;
}

bool Abgehakt(int menuepunkt) {
    int an = 0;
    ui::GetMenuBarAttribute(sgMenuBar, menuepunkt, ui::attr::kChecked, &an);
    return an != 0;
}

// The checked tool of the items 21..29 (exactly one while the window runs).
struct Werkzeuge {
    bool markieren, zeichnen, verschieben, punktkoordinaten, zeitbasisZeigen, aufloesen, teilen,
        zeitbasis, laenge;
};

Werkzeuge WerkzeugeLesen() {
    return {Abgehakt(KURVEN_BEARBEITEN_MARKIEREN),     Abgehakt(KURVEN_BEARBEITEN_ZEICHNEN),
            Abgehakt(KURVEN_BEARBEITEN_VERSCHIEBEN),   Abgehakt(KURVEN_BEARBEITEN_PUNKTKOORDINAT),
            Abgehakt(KURVEN_BEARBEITEN_ZEITBASISZEIG), Abgehakt(KURVEN_BEARBEITEN_PUNKTLOESCHEN),
            Abgehakt(KURVEN_BEARBEITEN_GERADETEILEN),  Abgehakt(KURVEN_BEARBEITEN_ZEITBASIS),
            Abgehakt(KURVEN_BEARBEITEN_LAENGEAENDERN)};
}

double Gerundet(double x) {
    return std::floor(x + 0.5);
}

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
        PunktZeichnenVorschau(0, 0, 0, 0);
        PunktZeichnen(x, y, code);
        KurvenNeuZeichnen();
    }
    if (w.markieren) {
        // Start <= end afterwards; the rectangle drawn while dragging is the same.
        if (sgMarkierung.start <= x) {
            sgMarkierung.ende = Gerundet(x);
        } else {
            sgMarkierung.ende = sgMarkierung.start;
            sgMarkierung.start = Gerundet(x);
        }
        sgNeueMarkierung = 1;
    }
    if (w.verschieben) {
        PunktVerschieben(sgVerschiebePunkt, x, y);
        sgVerschiebePunktSuchen = 1;
        KurvenNeuZeichnen();
    }
    if (w.punktkoordinaten && PunktkoordinatenAendern(x, y) != 0) {
        KurvenNeuZeichnen();
    }
}

void Ziehen(double x, double y, int code, const Werkzeuge& w) {
    if (w.zeitbasisZeigen) {
        const int zeitbasis = Kurve().punkte[static_cast<std::size_t>(GeradeBeiZeit(x))].zeitbasis;
        // A time base outside the eight (from a file) is not in the ring: it stays.
        if (std::find(kZeitbasisCodes.begin(), kZeitbasisCodes.end(), zeitbasis) !=
            kZeitbasisCodes.end()) {
            ui::SetCtrlVal(gKurvenpanel, KURVENPNL_ZEITBASISINDICATOR, zeitbasis);
        }
        KoordinatenAnzeigen(x, y);
    }
    if (w.zeichnen) {
        PunktZeichnenVorschau(x, y, code, 1);
    }
    if (w.markieren) {
        if (sgNeueMarkierung != 0) {
            sgMarkierung.start = sgMarkierung.ende = Gerundet(x);
            sgNeueMarkierung = 0;
            sgMarkierung.aktiv = 1;
        } else {
            sgMarkierung.ende = Gerundet(x);
        }
        MarkierungZeichnen();
    }
    if (w.verschieben) {
        if (sgVerschiebePunktSuchen != 0) {
            sgVerschiebePunkt = NaechsterKurvenpunkt(x, y);
            sgVerschiebePunktSuchen = 0;
        }
        PunktMarkierungZeichnen(sgVerschiebePunkt, x, y, 1);
    }
    if (w.zeitbasis && sgZeitbasismenueBereit) {
        sgZeitbasismenueBereit = false;
        int neu = 0;
        if (ZeitbasisMenue(x, &neu) == 0) {
            ZeitbasisAendern(x, neu);
            KurvenNeuZeichnen();
        }
    }
}

bool Punkt(int index) {
    const KurvenDaten& kurve = Kurve();
    return index >= 0 && index < Punktzahl(kurve);
}

}  // namespace

// ---- The graph's callback ---------------------------------------------------------------

int Graph_Callback(int panel, int control, int event, void*, std::intptr_t, std::intptr_t) {
    if (gHilfeAktiv != 0) {
        if (event == ui::event::kLeftClick) {
            Hilfetext(kHilfeGraph);
        }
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
    if (a.ablehnung != nullptr) {
        ui::MessagePopup("Fehler", a.ablehnung);
    }
    if (a.fehler != 0) {
        QEL_Fehlerpopup(a.fehler);
    }
}

void WerkzeugplotsVergessen() {
    sgGummiband = {};
    sgHervorhebung = {};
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
    PlotEntfernen(sgGummiband.linie);
    PlotEntfernen(sgGummiband.punkt);
    const KurvenDaten& kurve = Kurve();
    if (show == 0 || Punktzahl(kurve) < 1) {
        return;
    }
    const int letzter = Punktzahl(kurve) - 1;
    const double x0 = PunktStartzeit(letzter);
    const double y0 = kurve.punkte[static_cast<std::size_t>(letzter)].y;
    NeuenPunktRasten(x0, code, &x, &y);
    KoordinatenAnzeigen(x, y);
    sgGummiband.linie = ui::PlotLine(gKurvenpanel, KURVENPNL_GRAPH, x0, y0, x, y, kRot);
    sgGummiband.punkt =
        ui::PlotPoint(gKurvenpanel, KURVENPNL_GRAPH, x, y, ui::kPointSolidSquare, kRot);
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
    PlotEntfernen(sgHervorhebung.punkt);
    PlotEntfernen(sgHervorhebung.linieVorher);
    PlotEntfernen(sgHervorhebung.linieNachher);
    if (show == 0 || !Punkt(index)) {
        return;
    }
    const KurvenDaten& kurve = Kurve();
    const int n = Punktzahl(kurve);
    const int prev = std::max(index - 1, 0);
    const int next = std::min(index + 1, n - 1);
    const double tPrev = PunktStartzeit(prev);
    const double tNext = PunktStartzeit(next);
    VerschobenenPunktRasten(prev, index, next, &x, &y);
    KoordinatenAnzeigen(x, y);
    if (index != 0) {
        sgHervorhebung.linieVorher =
            ui::PlotLine(gKurvenpanel, KURVENPNL_GRAPH, tPrev,
                         kurve.punkte[static_cast<std::size_t>(prev)].y, x, y, kRot);
    }
    if (index != n - 1) {
        sgHervorhebung.linieNachher =
            ui::PlotLine(gKurvenpanel, KURVENPNL_GRAPH, x, y, tNext,
                         kurve.punkte[static_cast<std::size_t>(next)].y, kRot);
    }
    sgHervorhebung.punkt =
        ui::PlotPoint(gKurvenpanel, KURVENPNL_GRAPH, x, y, ui::kPointSolidSquare, kRot);
}

void VerschobenenPunktRasten(int prev, int cur, int next, double* x, double* y) {
    VerschobenenPunktRastern(prev, cur, next, Raster(), x, y);
}

void PunktVerschieben(int index, double x, double y) {
    PunktMarkierungZeichnen(0, 0, 0, 0);
    AenderungZeigen(PunktVerschiebenAuf(index, x, y, Raster(), RueckgaengigSichern));
}

// ---- Nearest point and read-out -------------------------------------------------------------

int NaechsterKurvenpunkt(double x, double y) {
    int breite = 0, hoehe = 0;
    ui::GetCtrlAttribute(gKurvenpanel, KURVENPNL_GRAPH, ui::attr::kPlotAreaWidth, &breite);
    ui::GetCtrlAttribute(gKurvenpanel, KURVENPNL_GRAPH, ui::attr::kPlotAreaHeight, &hoehe);
    return NaechsterPunkt(x, y, breite, hoehe, AnsichtBreite(Sichtbereich()));
}

void KoordinatenAnzeigen(double t, double y) {
    const Zeitfelder f = ZeitZerlegen(t);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_XSTUNDEN, f.stunden);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_XMINUTEN, f.minuten);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_XSEKUNDEN, f.sekunden);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_XMILISEKUNDEN, f.millisekunden);
    ui::SetCtrlVal(gKurvenpanel, KURVENPNL_Y, YPhysikalischAusYDigital(sgak, y));
}
